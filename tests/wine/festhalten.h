// A file that another program holds open and shares with nobody, as long as the object lives.
#pragma once

#include <string>

class TFestgehalten {
public:
    explicit TFestgehalten(const std::string& name); // UTF-8
    ~TFestgehalten();
    TFestgehalten(const TFestgehalten&) = delete;
    TFestgehalten& operator=(const TFestgehalten&) = delete;

    bool Gehalten() const;
    void Loslassen();

private:
    void* FHandle;
};
