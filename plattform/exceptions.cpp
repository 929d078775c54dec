#include "exceptions.h"

#include "texte.h"

EOutOfMemory::EOutOfMemory() : Exception(Texte::ZuWenigSpeicher) {}
