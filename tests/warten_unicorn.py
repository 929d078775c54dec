#!/usr/bin/python3
# The waits of real programs, run in a CPU emulator with a simulated timer tick: each program's
# own calibration and delay routine, as shipped, corrected by the companion in the window's two
# bytes and corrected exactly. A machine of C DOSBox cycles runs C instructions a millisecond;
# the BIOS tick at 0040:006C rises every 54.925 ms of them.
#
#   tests/warten_unicorn.py XELQ-CLI PROGRAMM.EXE...
# A name without a folder is one of the real programs in ../shared/fixtures/warten (or
# $XELQ_FIXTUREN/warten); one that is not there is skipped, saying so.
#
# Checks, per program and speed: as shipped it overflows where 55 does not hold and waits
# right elsewhere; with the divisor 220 it waits 55/220 of the time; exactly corrected it waits
# right (0.9 to 1.1, 0.95 at 3000 cycles) and returns as the shipped routine does (the
# milliseconds taken off the stack, DS, SS, BP, SI kept). Exits 1 on a failure.
import os
import shutil
import subprocess
import sys
import tempfile

from unicorn import Uc, UC_ARCH_X86, UC_MODE_16, UC_HOOK_INTR, UcError
from unicorn.x86_const import (UC_X86_REG_AX, UC_X86_REG_BP, UC_X86_REG_CS, UC_X86_REG_DS,
                               UC_X86_REG_DX, UC_X86_REG_ES, UC_X86_REG_IP, UC_X86_REG_SI,
                               UC_X86_REG_SP, UC_X86_REG_SS)

MUSTER = bytes([0xF7, 0xD0, 0xF7, 0xD2, 0xB9])
TICK_MS = 54.925
CS, DS, SS = 0x1000, 0x3000, 0x4000  # code segments must lie on 64 KB (unicorn's quirk)
ZURUECK = 0xFFF0                      # where the delay routine returns to, in CS
BDA_VARIABLE = 0x0100                 # our own stand-in for the variable with segment 0040h
STAPEL = 0xFFFE


class Maschine:
    def __init__(self, code, cal, schleife, routine, zyklen):
        self.uc = Uc(UC_ARCH_X86, UC_MODE_16)
        self.uc.mem_map(0, 0x50000)
        # The code around the routines, at the same offsets from each other as in the file.
        self.basis = max(0, min(cal, routine) - 0x100)
        teil = code[self.basis:max(cal + 37, schleife + 14) + 0x100]
        assert len(teil) < ZURUECK
        self.uc.mem_write(CS * 16, teil)
        self.cal = cal - self.basis
        self.routine = routine - self.basis
        self.je_tick = int(TICK_MS * zyklen)  # instructions a tick
        # The first tick comes at once: the calibration waits for one before it counts.
        self.gelaufen = self.je_tick - 1000
        self.tick = 0
        self.ueberlauf = False
        self.uc.hook_add(UC_HOOK_INTR, self._interrupt)
        for reg, wert in ((UC_X86_REG_CS, CS), (UC_X86_REG_DS, DS), (UC_X86_REG_SS, SS),
                          (UC_X86_REG_SP, STAPEL), (UC_X86_REG_ES, 0)):
            self.uc.reg_write(reg, wert)

    def _interrupt(self, uc, nummer, _):
        if nummer == 0:
            self.ueberlauf = True
        uc.emu_stop()

    def _bis(self, ip, bis, n):
        self.uc.emu_start(ip, CS * 16 + bis, count=n)
        return self.uc.reg_read(UC_X86_REG_IP) == bis

    def laufen(self, ip, bis):
        """Runs from CS:ip until CS:bis, the tick rising on its very instruction; returns the
        instructions run."""
        anfang = self.gelaufen
        self.uc.reg_write(UC_X86_REG_IP, ip)
        while not self.ueberlauf:
            ip = self.uc.reg_read(UC_X86_REG_IP)
            if ip == bis:
                break
            # In pieces, so that finding the very instruction of the arrival costs little.
            bis_tick = (self.tick + 1) * self.je_tick - self.gelaufen
            rest = min(bis_tick, max(1000, self.je_tick // 1024))
            vorher = self.uc.context_save()
            stapel = bytes(self.uc.mem_read(SS * 16 + STAPEL - 62, 64))

            def zurueck():
                self.uc.context_restore(vorher)
                self.uc.mem_write(SS * 16 + STAPEL - 62, stapel)

            if self._bis(ip, bis, rest):
                # Where within these it arrived: the fewest instructions that reach it, found
                # by running again from the same registers and stack (the routines write
                # nothing else but the count, alike each time).
                unten, oben = 1, rest
                while unten < oben:
                    mitte = (unten + oben) // 2
                    zurueck()
                    if self._bis(ip, bis, mitte):
                        oben = mitte
                    else:
                        unten = mitte + 1
                zurueck()
                self._bis(ip, bis, unten)
                self.gelaufen += unten
                break
            self.gelaufen += rest
            if rest == bis_tick:
                self.tick += 1
                self.uc.mem_write(0x46C, (self.tick & 0xFFFFFFFF).to_bytes(4, 'little'))
        return self.gelaufen - anfang


def stellen(code):
    """The calibration, the loop its call reaches, and the delay routine whose own call reaches
    the loop: right in front of it or behind filler bytes (the shipped one begins with mov bx,sp
    and calls at 22, ours begins with pop ax; pop dx and calls at 24)."""
    p = code.find(MUSTER)
    assert p >= 0 and code.find(MUSTER, p + 1) < 0
    cal = p - 25
    schleife = p + int.from_bytes(code[cal + 23:cal + 25], 'little', signed=True)
    for fuellung in range(5):
        routine = schleife - 30 - fuellung
        for anfang, ruf in ((b'\x8B\xDC', 22), (b'\x58\x5A', 24)):
            if code[routine:routine + 2] == anfang and code[routine + ruf] == 0xE8 and \
                    routine + ruf + 3 + int.from_bytes(code[routine + ruf + 1:routine + ruf + 3],
                                                       'little', signed=True) == schleife:
                return cal, schleife, routine
    raise AssertionError('no delay routine whose call reaches the loop')


def messen(code, zyklen):
    """The calibration, then Delay(ms): the count it stored and the wait in units of ms."""
    ms = 100 if zyklen <= 500000 else 20  # at least 60 million instructions
    cal, schleife, routine = stellen(code)
    zaehler_adr = int.from_bytes(code[cal + 35:cal + 37], 'little')
    m = Maschine(code, cal, schleife, routine, zyklen)
    # The calibration reads its BIOS segment from its own variable.
    bda = int.from_bytes(code[cal + 2:cal + 4], 'little')
    m.uc.mem_write(DS * 16 + bda, (0x40).to_bytes(2, 'little'))
    m.laufen(m.cal, m.cal + 37)
    if m.ueberlauf:
        return None
    zaehler = int.from_bytes(m.uc.mem_read(DS * 16 + zaehler_adr, 2), 'little')
    # Delay(ms) as a far call: ms, then CS and IP of the return.
    sp = STAPEL - 6
    m.uc.mem_write(SS * 16 + sp, ZURUECK.to_bytes(2, 'little') + CS.to_bytes(2, 'little') +
                   ms.to_bytes(2, 'little'))
    m.uc.reg_write(UC_X86_REG_SP, sp)
    for reg, wert in ((UC_X86_REG_BP, 0x1234), (UC_X86_REG_SI, 0x5678)):
        m.uc.reg_write(reg, wert)
    n = m.laufen(m.routine, ZURUECK)
    assert not m.ueberlauf
    erhalten = (m.uc.reg_read(UC_X86_REG_SP) == STAPEL and m.uc.reg_read(UC_X86_REG_CS) == CS and
                m.uc.reg_read(UC_X86_REG_DS) == DS and m.uc.reg_read(UC_X86_REG_SS) == SS and
                m.uc.reg_read(UC_X86_REG_BP) == 0x1234 and m.uc.reg_read(UC_X86_REG_SI) == 0x5678)
    return zaehler, n / zyklen / ms, erhalten


def main():
    cli, programme = sys.argv[1], sys.argv[2:]
    fixturen = os.path.join(os.environ.get('XELQ_FIXTUREN', os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared', 'fixtures')), 'warten')
    programme = [p if os.sep in p else os.path.join(fixturen, p) for p in programme]
    fehler = 0

    def melden(gut, text):
        nonlocal fehler
        print(("ok: " if gut else "FAILED: ") + text)
        fehler |= not gut

    with tempfile.TemporaryDirectory() as arbeit:
        for pfad in programme:
            name = os.path.basename(pfad)
            if not os.path.isfile(pfad):
                print(f'skipped: {pfad} is missing')
                continue
            formen = {}
            for art, schalter in (('original', None), ('zweibytig', ['--divisor', '220']),
                                  ('zeitgenau', [])):
                ordner = os.path.join(arbeit, art)
                os.makedirs(ordner, exist_ok=True)
                ziel = os.path.join(ordner, name)
                shutil.copyfile(pfad, ziel)
                if schalter is not None:
                    subprocess.run([cli, 'correct', *schalter, ziel], check=True,
                                   stdout=subprocess.DEVNULL)
                formen[art] = open(ziel, 'rb').read()
            for zyklen in (3000, 30000, 500000, 3000000):
                hier = f'{name} at {zyklen} cycles'
                o = messen(formen['original'], zyklen)
                if zyklen * TICK_MS * 1.0 / 5 > 55 * 65536:
                    melden(o is None, f'{hier}: as shipped the calibration overflows')
                else:
                    melden(o is not None and 0.95 <= o[1] <= 1.05 and o[2],
                           f'{hier}: as shipped a wait lasts {o[1]:.3f} of its time'
                           if o else f'{hier}: as shipped it overflowed')
                z = messen(formen['zweibytig'], zyklen)
                if zyklen * TICK_MS / 5 > 220 * 65536:
                    melden(z is None, f'{hier}: with the divisor 220 the calibration overflows')
                else:
                    melden(z is not None and 0.24 <= z[1] <= 0.26,
                           f'{hier}: with the divisor 220 a wait lasts {z[1]:.3f} of its time'
                           if z else f'{hier}: with the divisor 220 it overflowed')
                g = messen(formen['zeitgenau'], zyklen)
                untergrenze = 0.95 if zyklen == 3000 else 0.98
                melden(g is not None and untergrenze <= g[1] <= 1.02 and g[2],
                       f'{hier}: exactly corrected a wait lasts {g[1]:.3f} of its time '
                       f'(count {g[0]} per ms over 30), returning as the shipped routine does'
                       if g else f'{hier}: exactly corrected it overflowed')
    return fehler


if __name__ == '__main__':
    sys.exit(main())
