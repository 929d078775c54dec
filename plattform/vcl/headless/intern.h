// Between the headless parts of the class library.
#pragma once

#include <cstdint>
#include <string>

namespace Headless {
// Dispatches the oldest waiting message, or with mitEingaben false the oldest that is no
// input; false when none waits.
bool EineNachricht(bool mitEingaben);
bool EingabeWartet();
uint32_t Uhr();
void FehlerboxZeigen(const std::string& titel, const std::string& text);
} // namespace Headless
