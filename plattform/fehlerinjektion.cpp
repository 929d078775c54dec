#include "fehlerinjektion.h"

TFehlerInjektion& Fehlerinjektion() {
    static TFehlerInjektion injektion;
    return injektion;
}
