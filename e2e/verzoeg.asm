; VERZOEG.EXE: a DOS program that calibrates a delay loop the way the affected programs do.
; It waits for the BIOS timer tick to change, counts loop turns until the next tick, and
; divides the count by 55 with the routine XELQ looks for:
;     NOT AX; NOT DX; MOV CX, 55; DIV CX      (F7 D0 F7 D2 B9 37 00 F7 F1)
; On a fast machine the quotient does not fit 16 bits and DIV raises a division error.
; Its own handler then prints a line and ends with exit code 200; without the overflow the
; program prints "OK" with the factor and ends with 0.
;
; The MZ header is written out (kopf.inc), so no DOS linker is needed:  nasm -f bin -i e2e/ -o VERZOEG.EXE

bits 16
cpu 386

%include "kopf.inc"

        mov     ax, 0x0040
        mov     es, ax
        mov     di, 0x006C              ; the tick count at 0040:006C, its low byte
        mov     bl, [es:di]
.anfang:
        cmp     bl, [es:di]
        je      .anfang
        mov     bl, [es:di]
        mov     ax, 0xFFFF              ; count down from FFFFFFFF in DX:AX
        mov     dx, 0xFFFF
.zaehlen:                               ; the loop of the Turbo Pascal CRT unit
        sub     ax, 1
        sbb     dx, 0
        jc      .gezaehlt
        cmp     bl, [es:di]
        je      .zaehlen
.gezaehlt:

        ; the delay routine: the count over the divisor
        db      0xF7, 0xD0              ; NOT AX
        db      0xF7, 0xD2              ; NOT DX
        db      0xB9                    ; MOV CX, imm16
        dw      55                      ;   the divisor
        db      0xF7, 0xF1              ; DIV CX

        mov     [faktor], ax
        call    vektor_zurueck
        mov     dx, text_ok
        mov     ah, 0x09
        int     0x21
        mov     ax, [faktor]
        call    zahl_ausgeben
        mov     dx, text_zeilenende
        mov     ah, 0x09
        int     0x21
        mov     ax, 0x4C00
        int     0x21

%include "abbruch.inc"

text_ok         db 'OK, delay factor $'
text_zeilenende db 13, 10, '$'
text_ueberlauf  db 'Division overflow in delay calibration', 13, 10, '$'
alt_ofs         dw 0
alt_seg         dw 0
faktor          dw 0

        align   16
stapel          times 512 db 0
stapelende:

dateilaenge equ kopflaenge + ($ - $$)
