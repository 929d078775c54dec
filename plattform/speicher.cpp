#include "speicher.h"

#include "exceptions.h"
#include "fehlerinjektion.h"

TBlockZeiger BlockHolen(size_t groesse) {
    TFehlerInjektion& fi = Fehlerinjektion();
    if (++fi.Belegungen == fi.SpeicherFehlerBei)
        throw EOutOfMemory();
    auto* block = static_cast<uint8_t*>(std::malloc(groesse));
    if (block == nullptr)
        throw EOutOfMemory();
    return TBlockZeiger(block);
}
