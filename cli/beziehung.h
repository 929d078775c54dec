// What a file is to the files beside it: the backup of a program, a corrected copy under the
// backup name, or what a correction that was killed left behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TUrteil;
struct TLeser;

// The program whose backup name this is (PROG_.EXE for PROG.EXE), whether or not it exists.
std::optional<std::string> ProgrammDerSicherung(const std::string& pfad);

class TOrdnerInhalt;
struct TOrdnerstand;

// The new files that write-backs of this program left in its folder. With liste, that folder's
// entries as a walk listed them in name order: only the few whose names begin with the
// program's are looked at, each while it is still there, and the folder is not listed again.
std::vector<std::string> NeueDateienVon(const std::string& programm,
                                        const TOrdnerInhalt* liste = nullptr);

// Looks at the file beside its program and turns the urteil into what it is to it: a backup
// only when the two differ in the divisor alone (else it is diagnosed on its own merits, with
// a word that it only bears a backup's name). The file's bytes are those leser read for the
// urteil; the program's, where leser keeps programs for their backups (TLeser::Vorgemerkt),
// those kept at its own turn (Vormerken), else they are read. A wait form Untersuchen left
// open (TUrteil::WarteformOffen) is looked for here, beside the program's where the two are
// compared in memory.
void Zuordnen(TUrteil& urteil, TLeser& leser);

// Keeps the file leser read for the urteil, with leser's buffer, for its backup's turn, where
// leser keeps programs (TLeser::Vorgemerkt) and its folder as the walk listed it (ordner)
// holds its backup. Last of what the urteil takes from the bytes: leser then holds none.
void Vormerken(const TUrteil& urteil, TLeser& leser, const TOrdnerstand* ordner);

// The program a file belongs to for restore: the program of a backup or of a new file when
// that program or a correction's trace is there, else the file itself.
std::string ZugehoerigesProgramm(const std::string& pfad, const TOrdnerInhalt* liste = nullptr);
