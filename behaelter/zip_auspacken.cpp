// Taking a member out: its stored bytes, or its deflated ones inflated by zlib, checked
// against the sizes and the CRC-32 of the central directory.
#include <zlib.h>

#include "behaelter_texte.h"
#include "text.h"
#include "zip.h"
#include "zip_format.h"

namespace Zip {

namespace {

TAuspacken Fehler(const std::string& grund) {
    TAuspacken e;
    e.Fehler = grund;
    return e;
}

// Raw deflate (no zlib header) into exactly groesse bytes: more or fewer is a lie.
bool Inflate(const uint8_t* daten, size_t gepackt, std::vector<uint8_t>& inhalt) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    uint8_t rest = 0; // room for one byte too many, so that a longer stream is noticed
    z.next_in = const_cast<Bytef*>(daten);
    z.avail_in = static_cast<uInt>(gepackt);
    z.next_out = inhalt.empty() ? &rest : inhalt.data();
    z.avail_out = static_cast<uInt>(inhalt.size());
    int status = inflate(&z, Z_FINISH);
    if (status != Z_STREAM_END && z.avail_out == 0) {
        z.next_out = &rest;
        z.avail_out = 1;
        status = inflate(&z, Z_FINISH);
    }
    const bool ok = status == Z_STREAM_END && z.total_out == inhalt.size() && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}

} // namespace

TAuspacken Auspacken(const uint8_t* daten, size_t laenge, const TMitglied& m) {
    if (m.Methode != Gespeichert && m.Methode != Deflate)
        return Fehler(Texte::Zip::VerfahrenUnbekannt + std::to_string(m.Methode));
    if (m.Groesse > GroessterInhalt)
        return Fehler(Texte::Zip::ZuGross);
    if (m.Daten > laenge || m.Gepackt > laenge - m.Daten)
        return Fehler(Texte::Zip::Kaputt);
    TAuspacken e;
    const uint8_t* anfang = daten + m.Daten;
    const size_t gepackt = static_cast<size_t>(m.Gepackt);
    if (m.Methode == Gespeichert) {
        if (m.Gepackt != m.Groesse)
            return Fehler(Texte::Zip::GroesseFalsch);
        e.Inhalt.assign(anfang, anfang + gepackt);
    } else {
        e.Inhalt.resize(static_cast<size_t>(m.Groesse));
        if (!Inflate(anfang, gepackt, e.Inhalt))
            return Fehler(Texte::Zip::Kaputt);
    }
    if (Format::Crc32(e.Inhalt) != m.Crc) {
        e.Status = TAuspackStatus::CrcFalsch;
        e.Fehler = Texte::Zip::CrcFalsch;
        return e;
    }
    e.Status = TAuspackStatus::Ok;
    return e;
}

} // namespace Zip
