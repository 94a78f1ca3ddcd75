/*
 * Puts the three pages of rules on the screen, each a table of placed texts that WriteLines sends
 * to the console in order. The texts become code page 437 while compiling, so one byte fills one
 * cell. The pages share no state, and they neither clear the screen, choose colours nor wait for a
 * key: that is left to the caller.
 */
#include <initializer_list>
#include <string_view>

#include "instructions/instructions.h"
#include "screen/console.h"
#include "screen/cp437.h"

namespace {

struct Line {
  // Counted from 1, as MoveCursor wants them; outside 25 by 80 it leaves the cursor where it was,
  // so the text would land behind the previous one.
  int row;
  int column;
  std::string_view text;
};

void WriteLines(std::initializer_list<Line> lines) {
  for (const Line& line : lines) {
    MoveCursor(line.row, line.column);
    // From column 19 a row has room for 62 characters; a longer text would start over in column 1
    // of the next row.
    PrintText(line.text);
  }
}

}  // namespace

void InstructionsPage1() {
  WriteLines({
      {5, 6, "DEELNEMERS : Dit spel kan gespeeld worden door twee spelers,"_cp437},
      {6, 19, "of door één speler met de computer als tegenstander."_cp437},
      {8, 19, "Het is bovendien mogelijk om de computer tegen zichzelf"_cp437},
      {9, 19, "te laten spelen."_cp437},
      {11, 6, "ALGEMEEN   : Torvelik wordt gespeeld met behulp van twee dobbelstenen."_cp437},
      {12, 19, "De spelers gooien om de beurt met deze dobbelstenen."_cp437},
      {14, 19, "Op het speelveld staan zes dubbele kolommen, waarvan"_cp437},
      {15, 19, "steeds de linkerkolom voor de eerste speler, en de"_cp437},
      {16, 19, "rechterkolom voor de tweede speler is."_cp437},
      {18, 19, "Elk stel kolommen vertegenwoordigt een aantal ogen van"_cp437},
      {19, 19, "een dobbelsteen, van links naar rechts de cijfers"_cp437},
      {20, 19, "van 1 tot 6."_cp437},
  });
}

// Rows 9 and 15 stay unwritten here though page 1 fills them, so the old page must be gone before
// this one is drawn.
void InstructionsPage2() {
  WriteLines({
      {5, 19, "Als een speler gegooid heeft, worden zijn kolommen,"_cp437},
      {6, 19, "die overeenkomen met de gegooide ogen op de beide"_cp437},
      {7, 19, "dobbelstenen, met één blokje verhoogd."_cp437},
      {8, 19, "Vervolgens is de volgende speler aan de beurt."_cp437},
      {10, 19, "Voordat een speler gooit, moet hij een kolom kiezen."_cp437},
      {11, 19, "Komt het aantal ogen van één van de dobbelstenen"_cp437},
      {12, 19, "overeen met die gekozen kolom, dan komen er in die"_cp437},
      {13, 19, "kolom twee blokjes bij in plaats van één."_cp437},
      {14, 19, "Bovendien mag dezelfde speler dan nog een keer gooien."_cp437},
      {16, 19, "Zodra een speler een kolom vol maakt, heeft die speler"_cp437},
      {17, 19, "die kolom gewonnen, en wordt er op dat nummer niet"_cp437},
      {18, 19, "verder getorveld, dus ook niet door de andere partij."_cp437},
      {19, 19, "De speler, die het eerst drie kolommen heeft gewonnen,"_cp437},
      {20, 19, "is de winnaar van het spel."_cp437},
  });
}

// The heading runs to column 24, past the text margin at 19, so its text starts two rows down.
void InstructionsPage3() {
  WriteLines({
      {5, 6, "BEDIENING COMPUTER:"_cp437},
      {7, 19, "Als een speler aan de beurt is, moet hij een cijfer"_cp437},
      {8, 19, "kiezen tussen 1 en 6, overeenkomend met één van de"_cp437},
      {9, 19, "kolommen op het speelveld."_cp437},
      {11, 19, "Vervolgens rollen de dobbelstenen, en worden de blokjes"_cp437},
      {12, 19, "bijgeplaatst."_cp437},
      {14, 19, "De zetten van de computer gaan geheel automatisch."_cp437},
      {16, 19, "U kunt het spel altijd afbreken met de [Escape]-toets."_cp437},
      {18, 19, "Wij wensen U veel plezier met TORVELIK."_cp437},
  });
}
