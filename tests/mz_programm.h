// Plain MZ programs taken apart, for the tests, the test packer and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TMzProgramm {
    uint16_t Anzahl = 0, Kopfabsaetze = 0, MinZusatz = 0, MaxZusatz = 0, SS = 0, SP = 0, IP = 0,
             CS = 0;
    std::vector<uint8_t> Bild;      // the load image
    std::vector<uint8_t> Rest;      // the bytes after it
    std::vector<uint32_t> Adressen; // the relocations from the image's start, in table order
};

// Takes the file apart when its header's sizes fit each other and the file: the table lies in
// the header, the header before the image's end, the image in the file, every relocation and
// the start of execution in the image. Otherwise false, with the reason.
bool MzZerlegen(const std::vector<uint8_t>& datei, TMzProgramm& p, std::string& warum);

// Where the program starts to run, from the image's start: DOS adds the load segment in 16
// bits, so CS FFF0h and above wrap to the PSP below the image (FFF0:0100 of a converted .COM).
int64_t Startversatz(const TMzProgramm& p);

// Each relocation as segment and offset in one form: the group of 64 KB and the offset in it.
std::set<std::pair<uint32_t, uint32_t>> Relokationspaare(const std::vector<uint32_t>& adressen);
