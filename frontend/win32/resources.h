// Resource identifiers shared by drel.rc and the code.
#pragma once

// The program file's icon comes first, so the shell shows it; the window keeps its one 32 x 32
// 16-colour image.
#define kFileIconId 1
#define kIconId 3
#define kHandCursorId 2
#define kWoodBitmap 101
#define kKnobBitmap 102
#define kRodBitmap 103
