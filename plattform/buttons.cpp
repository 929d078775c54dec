/*
 * Stores the enabled state before NativEnabled runs; a click without a handler does nothing.
 */
#include "plattform/buttons.h"

void TBitBtn::SetEnabled(bool enabled) {
    FEnabled = enabled;
    NativEnabled();
}

void TBitBtn::Click() {
    if (OnClick)
        OnClick(this);
}
