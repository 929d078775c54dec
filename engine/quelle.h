// Bytes of a program file at given positions, wherever they are held: in memory, or in the
// windows a streaming search kept.
#pragma once

#include <cstdint>
#include <vector>

class TQuelle {
public:
    virtual ~TQuelle() = default;
    // The byte at p, or -1 where it is beyond the file or was not kept.
    virtual int Byte(int64_t p) const = 0;
    virtual int64_t Laenge() const = 0;
};

class TSpeicherQuelle final : public TQuelle {
public:
    explicit TSpeicherQuelle(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}
    int Byte(int64_t p) const override {
        return p < 0 || p >= static_cast<int64_t>(FBytes.size()) ? -1
                                                                 : FBytes[static_cast<size_t>(p)];
    }
    int64_t Laenge() const override { return static_cast<int64_t>(FBytes.size()); }

private:
    const std::vector<uint8_t>& FBytes;
};
