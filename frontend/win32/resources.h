// Resource identifiers shared by drel.rc and the code.
#pragma once

// The program file's icon comes first, so the shell shows it; the window keeps its one 32 x 32
// 16-colour image.
#define kFileIconId 1
#define kIconId 3
// The window's icon above 96 dpi: the desktop drawings at 48 and 64 pixels.
#define kWindowIconId 4
// The hand cursor at each of the layout's sizes (kHandSizes), numbered from here in their order
// (the build lists them).
#define kFirstHandCursorId 201
// The pictures' bitmaps, numbered from here in the order of Picture (the build lists them).
#define kFirstPictureId 101
