#include "plattform/buttons.h"
#include "plattform/stdctrls.h"

// Without a screen the portable state is all there is.
void TEdit::NativText() {}
void TEdit::NativReadOnly() {}
void TLabel::NativCaption() {}
void TBitBtn::NativEnabled() {}
