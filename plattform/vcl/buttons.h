// Buttons that show only their caption, centred.
#pragma once

#include "controls.h"

class TBitBtn : public TControl {
public:
    using TControl::TControl;

    std::string Caption;
    bool Enabled() const { return FEnabled; }
    // An unavailable button is greyed, takes no click and no focus. Setting the state it has
    // costs nothing.
    void SetEnabled(bool enabled);

    TNotifyEvent OnClick;
    // What a click does; the platform calls it for a real click too. An unavailable button
    // does nothing.
    void Click();

private:
    void NativEnabled();
    bool FEnabled = true;
};
