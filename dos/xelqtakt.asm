; XELQTAKT.COM: measures what the delay calibration of an old DOS program measures, and tells
; the divisor that program needs on this machine, for the two-byte correction and for the
; exact one (divisor 55 x K, the delay routine passing count x K).
;
; Like the Turbo Pascal CRT unit, it waits for the BIOS tick count at 0040:006C to change and
; counts a 32-bit down-counter in DX:AX until the next change, in the same five-instruction
; loop. The program then divides the count by its divisor d (55 as shipped); the quotient must
; fit 16 bits, so d must exceed count div 65536.
;
; The counter starts at -28, as in CRT, so the count printed (NOT of the final DX:AX) is the
; very dividend such a program's DIV sees: the loop turns plus 27.
;
; A machine may speed up while it runs (DOSBox with cycles=max over its first seconds): it
; measures in rounds of a few ticks until two rounds in a row bring no count more than 1/32
; above the largest so far, and tells the largest.
;
; Plain 8086 and INT 21h only, so it runs on any DOS, in DOSBox and in NTVDM. The text is in
; code page 437/850 with CR LF and goes to standard output, so it can be redirected.
;
;   nasm -f bin -o XELQTAKT.COM xelqtakt.asm
;   (with -DZAEHLER=n it reports the count n without measuring: for the tests)

bits 16
cpu 8086
org 0x100

MESSUNGEN equ 4                 ; ticks counted in a round; the largest count wins
RUHIG     equ 2                 ; rounds without a rise that end the measurement
RUNDEN    equ 64                ; rounds at most: about 15 s on a machine at full speed
START     equ -28               ; CRT's start value

start:
        cld
        sti
%ifdef ZAEHLER
        ; for the tests: a given count instead of a measured one; above 32 bits the counter
        ; ran out
  %if ZAEHLER > 0xFFFFFFFF
        mov     byte [ausgelaufen], 1
  %else
        mov     word [tief], ZAEHLER & 0xFFFF
        mov     word [hoch], ZAEHLER >> 16
  %endif
        jmp     auswerten
%endif
        mov     ax, 0x0040
        mov     es, ax
        mov     di, 0x006C              ; ES:DI: the low byte of the tick count
        mov     bl, [es:di]
.warten:
        cmp     bl, [es:di]
        je      .warten
.runde:
        mov     si, staende
        mov     cx, MESSUNGEN
.messen:
        mov     bl, [es:di]
        mov     ax, START
        cwd
.zaehlen:
        sub     ax, 1
        sbb     dx, 0
        jc      .ausgelaufen
        cmp     bl, [es:di]
        je      .zaehlen
        ; the tick has just changed: keep the counter and go straight on with the next
        ; tick; a waiting tick in between would double the run (in DOSBox at high cycles,
        ; too, where a tick takes seconds); the few extra instructions before the next
        ; count cost a turn or two
        mov     [si], ax
        mov     [si + 2], dx
        add     si, 4
        loop    .messen

        ; the round's largest count is its smallest counter
        mov     word [rtief], 0
        mov     word [rhoch], 0
        mov     si, staende
        mov     cx, MESSUNGEN
.groesster:
        lodsw
        not     ax
        mov     dx, ax
        lodsw
        not     ax
        xchg    ax, dx
        cmp     dx, [rhoch]
        jb      .weiter
        ja      .groesser
        cmp     ax, [rtief]
        jbe     .weiter
.groesser:
        mov     [rtief], ax
        mov     [rhoch], dx
.weiter:
        loop    .groesster

        ; a rise is a count above the largest so far by more than 1/32 of it
        mov     ax, [tief]
        mov     dx, [hoch]
        mov     cx, 5
.fuenftel:
        shr     dx, 1
        rcr     ax, 1
        loop    .fuenftel
        add     ax, [tief]
        adc     dx, [hoch]
        jnc     .schwelle
        mov     ax, 0xFFFF              ; beyond 32 bits: nothing rises above it
        mov     dx, ax
.schwelle:
        inc     byte [ruhig]
        cmp     [rhoch], dx
        jb      .hoechster
        ja      .gestiegen
        cmp     [rtief], ax
        jbe     .hoechster
.gestiegen:
        mov     byte [ruhig], 0
.hoechster:
        ; the largest so far
        mov     ax, [rtief]
        mov     dx, [rhoch]
        cmp     dx, [hoch]
        jb      .gezaehlt
        ja      .neu
        cmp     ax, [tief]
        jbe     .gezaehlt
.neu:
        mov     [tief], ax
        mov     [hoch], dx
.gezaehlt:
        inc     byte [runden]
        cmp     byte [runden], RUNDEN
        jae     .fertig
        cmp     byte [ruhig], RUHIG
        jb      .runde
.fertig:
        jmp     auswerten
.ausgelaufen:
        ; a whole 32-bit count within one tick: no divisor can help, and another try
        ; would take just as long
        mov     byte [ausgelaufen], 1

auswerten:
        mov     dx, text_titel
        call    zeile
        mov     dx, text_zaehler
        call    text
        cmp     byte [ausgelaufen], 0
        jne     .ueber
        mov     ax, [tief]
        mov     dx, [hoch]
        call    zahl32
        call    zeilenende

        ; count div 65536 is the high word; the quotient fits once d exceeds it
        mov     ax, [hoch]
        cmp     ax, 0xFFFF
        je      .keiner
        inc     ax
        mov     [kleinster], ax
        cmp     ax, 55
        ja      .nennen
        mov     dx, text_haelt55        ; below 55 there is nothing to choose
        call    zeile
        jmp     .empfehlen
.nennen:
        mov     dx, text_kleinster
        call    text
        mov     ax, [kleinster]
        call    zahl16
        call    zeilenende
.empfehlen:

        ; twice that, for moments when the machine runs faster; never below 55
        mov     ax, [kleinster]
        shl     ax, 1
        jnc     .nicht_zu_gross
        mov     ax, 0xFFFF
.nicht_zu_gross:
        cmp     ax, 55
        jae     .nicht_zu_klein
        mov     ax, 55
.nicht_zu_klein:
        mov     [empfohlen], ax
        mov     dx, text_empfohlen
        call    text
        mov     ax, [empfohlen]
        call    zahl16
        call    zeilenende

        mov     ax, [empfohlen]
        cmp     ax, 55
        je      .unveraendert
        ; delays shrink by d / 55: in tenths, rounded, (d * 10 + 27) div 55; no ties, 55 is odd
        mov     bx, 10
        mul     bx
        add     ax, 27
        adc     dx, 0
        mov     bx, 55
        div     bx
        xor     dx, dx
        mov     bx, 10
        div     bx
        mov     [ganze], ax
        mov     [zehntel], dx
        mov     dx, text_kuerzer
        call    text
        mov     ax, [ganze]
        call    zahl16
        mov     dl, ','
        call    zeichen
        mov     dl, [zehntel]
        add     dl, '0'
        call    zeichen
        mov     dx, text_kuerzer_ende
        call    zeile
        jmp     .zeitgenau
.unveraendert:
        mov     dx, text_unveraendert
        call    zeile

.zeitgenau:
        ; the exact form: K = recommended / 55, rounded up, 2 to 1191; its divisor 55 x K
        ; must hold
        mov     ax, [empfohlen]
        xor     dx, dx
        add     ax, 54
        adc     dx, 0
        mov     bx, 55
        div     bx
        cmp     ax, 2
        jae     .nicht_unter_2
        mov     ax, 2
.nicht_unter_2:
        cmp     ax, 65535 / 55
        jbe     .nicht_ueber
        mov     ax, 65535 / 55
.nicht_ueber:
        mov     [faktor], ax
        mul     bx
        mov     [genau], ax
        cmp     ax, [kleinster]
        jb      .kein_faktor
        mov     dx, text_zeitgenau
        call    text
        mov     ax, [faktor]
        call    zahl16
        mov     dx, text_zeitgenau_divisor
        call    text
        mov     ax, [genau]
        call    zahl16
        mov     dx, text_zeitgenau_ende
        call    zeile
        jmp     .ende
.kein_faktor:
        mov     dx, text_kein_faktor
        call    zeile
        jmp     .ende

.ueber:
        mov     dx, text_ueber
        call    zeile
.keiner:
        mov     dx, text_keiner
        call    zeile
.ende:
        mov     ax, 0x4C00
        int     0x21

; the $-text at DX, then a line end
zeile:
        call    text
zeilenende:
        mov     dx, text_zeilenende
text:
        mov     ah, 0x09
        int     0x21
        ret

zeichen:
        mov     ah, 0x02
        int     0x21
        ret

; AX, or DX:AX, in decimal: each digit by two 16-bit divisions, high word first
zahl16:
        xor     dx, dx
zahl32:
        mov     bx, 10
        xor     cx, cx
.teilen:
        push    ax
        mov     ax, dx
        xor     dx, dx
        div     bx
        mov     si, ax                  ; high word of the quotient
        pop     ax
        div     bx                      ; the remainder of the high word leads
        push    dx
        inc     cx
        mov     dx, si
        mov     si, ax
        or      si, dx
        jnz     .teilen
.schreiben:
        pop     dx
        add     dl, '0'
        call    zeichen
        loop    .schreiben
        ret

; code page 437/850: 84h = ä, 94h = ö, 81h = ü, 9Ah = Ü
text_titel        db 'XELQTAKT - Messung f', 0x81, 'r die Delay-Korrektur$'
text_zaehler      db 'Z', 0x84, 'hlerstand je Tick: $'
text_ueber        db 0x81, 'ber 4294967295$'
text_kleinster    db 'Kleinster Divisor ohne ', 0x9A, 'berlauf: $'
text_empfohlen    db 'Empfohlener Divisor: $'
text_kuerzer      db 'Wartezeiten werden etwa $'
text_kuerzer_ende db '-mal k', 0x81, 'rzer$'
text_unveraendert db 'Wartezeiten bleiben unver', 0x84, 'ndert$'
text_keiner       db 'Kein Divisor bis 65535 gen', 0x81, 'gt auf diesem Rechner$'
text_haelt55      db 'Divisor 55 h', 0x84, 'lt auf diesem Rechner$'
text_zeitgenau    db 'Zeitgenaue Korrektur: Faktor $'
text_zeitgenau_divisor db ', Divisor $'
text_zeitgenau_ende db ', Wartezeiten bleiben richtig$'
text_kein_faktor  db 'Zeitgenaue Korrektur: kein Faktor gen', 0x81, 'gt$'
text_zeilenende   db 13, 10, '$'

tief        dw 0
hoch        dw 0
kleinster   dw 0
empfohlen   dw 0
ganze       dw 0
faktor      dw 0
genau       dw 0
rtief       dw 0
rhoch       dw 0
ruhig       db 0
runden      db 0
zehntel     dw 0
ausgelaufen db 0
staende     times MESSUNGEN * 2 dw 0  ; the counters as they ended, DX:AX each
