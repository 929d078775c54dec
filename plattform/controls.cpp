/*
 * Picks the font in effect: the owner's under ParentFont, otherwise the control's own.
 */
#include "plattform/controls.h"

#include "plattform/forms.h"

TControl::~TControl() = default;

const TFont& TControl::WirksameSchrift() const {
    return ParentFont ? Owner().Font : Font;
}
