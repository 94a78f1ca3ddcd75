#include <initializer_list>

#include "instructions/instructions.h"
#include "screen/console.h"
#include "screen/cp437.h"

namespace {

struct Line {
  int row;
  int column;
  const char* text;  // UTF-8 in the source, CP437 on the screen
};

void WriteLines(std::initializer_list<Line> lines) {
  for (const Line& line : lines) {
    MoveCursor(line.row, line.column);
    PrintText(ToCp437(line.text));
  }
}

}  // namespace

void InstructionsPage1() {
  WriteLines({
      {5, 6, "DEELNEMERS : Dit spel kan gespeeld worden door twee spelers,"},
      {6, 19, "of door één speler met de computer als tegenstander."},
      {8, 19, "Het is bovendien mogelijk om de computer tegen zichzelf"},
      {9, 19, "te laten spelen."},
      {11, 6, "ALGEMEEN   : Torvelik wordt gespeeld met behulp van twee dobbelstenen."},
      {12, 19, "De spelers gooien om de beurt met deze dobbelstenen."},
      {14, 19, "Op het speelveld staan zes dubbele kolommen, waarvan"},
      {15, 19, "steeds de linkerkolom voor de eerste speler, en de"},
      {16, 19, "rechterkolom voor de tweede speler is."},
      {18, 19, "Elk stel kolommen vertegenwoordigt een aantal ogen van"},
      {19, 19, "een dobbelsteen, van links naar rechts de cijfers"},
      {20, 19, "van 1 tot 6."},
  });
}

void InstructionsPage2() {
  WriteLines({
      {5, 19, "Als een speler gegooid heeft, worden zijn kolommen,"},
      {6, 19, "die overeenkomen met de gegooide ogen op de beide"},
      {7, 19, "dobbelstenen, met één blokje verhoogd."},
      {8, 19, "Vervolgens is de volgende speler aan de beurt."},
      {10, 19, "Voordat een speler gooit, moet hij een kolom kiezen."},
      {11, 19, "Komt het aantal ogen van één van de dobbelstenen"},
      {12, 19, "overeen met die gekozen kolom, dan komen er in die"},
      {13, 19, "kolom twee blokjes bij in plaats van één."},
      {14, 19, "Bovendien mag dezelfde speler dan nog een keer gooien."},
      {16, 19, "Zodra een speler een kolom vol maakt, heeft die speler"},
      {17, 19, "die kolom gewonnen, en wordt er op dat nummer niet"},
      {18, 19, "verder getorveld, dus ook niet door de andere partij."},
      {19, 19, "De speler, die het eerst drie kolommen heeft gewonnen,"},
      {20, 19, "is de winnaar van het spel."},
  });
}

void InstructionsPage3() {
  WriteLines({
      {5, 6, "BEDIENING COMPUTER:"},
      {7, 19, "Als een speler aan de beurt is, moet hij een cijfer"},
      {8, 19, "kiezen tussen 1 en 6, overeenkomend met één van de"},
      {9, 19, "kolommen op het speelveld."},
      {11, 19, "Vervolgens rollen de dobbelstenen, en worden de blokjes"},
      {12, 19, "bijgeplaatst."},
      {14, 19, "De zetten van de computer gaan geheel automatisch."},
      {16, 19, "U kunt het spel altijd afbreken met de [Escape]-toets."},
      {18, 19, "Wij wensen U veel plezier met TORVELIK."},
  });
}
