// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDI_PROGRAM 1            // the icon group of the program file and the dialog
#define IDI_PROGRAM_IMAGE 30001  // its one 32 x 32 image

#define IDR_PREVIEW_JPG 101  // the preview pane's still picture
#define IDR_PHOTO_JPG 102    // the dialog's photograph

#define IDR_SKIN_NORMAL 111
#define IDR_SKIN_HIGHLIGHT 112
#define IDR_SKIN_PRESSED 113
#define IDR_SKIN_DISABLE 114
#define IDR_SKIN_SELECTED 115
#define IDR_SKIN_HIGHLIGHTSELECT 116

#define IDR_HAND_CURSOR 201  // the link's pointing hand
