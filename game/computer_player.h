#pragma once

// The column the computer throws for, always an open one; draws from Random, changes nothing.
int ChooseComputerColumn();

// Shows the computer's choice on the status row and gives the player time to read it.
void AnnounceComputerChoice(int column);
