#include "buttons.h"

void TBitBtn::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    NativEnabled();
}

void TBitBtn::Click() {
    if (FEnabled && OnClick)
        OnClick(this);
}
