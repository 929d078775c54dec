; WARTEN.EXE: a DOS program that waits as the affected Turbo Pascal programs wait. It holds
; their three routines byte for byte: the calibration (inline, as in the CRT unit's start-up
; code), the delay routine Delay(ms) and, right behind it, the count-down loop both call.
; It calibrates, then waits 1000 ms through Delay and ends with the number of timer ticks the
; wait took as its exit code (18 for a wait that is right; a tick is 54.925 ms), after
; printing "Ticks: N". A division overflow in the calibration ends it with exit code 200.
;
; The MZ header is written out (kopf.inc), so no DOS linker is needed:  nasm -f bin -i e2e/ -o WARTEN.EXE
; With -DFUELLUNG (WARTENF.EXE) two filler bytes, xchg bx,bx, lie between the delay routine and
; the loop, as a variant of the run-time has them, and the routine's call reaches over them.

bits 16
cpu 8086

%ifdef FUELLUNG
  %define fuellbytes 2
%else
  %define fuellbytes 0
%endif

%include "kopf.inc"
        mov     word [seg0040], 0x0040

        ; the calibration, as the CRT unit has it
        db      0x8E, 0x06
        dw      seg0040                 ; mov es,[Seg0040]
        db      0xBF, 0x6C, 0x00        ; mov di,006Ch
        db      0x26, 0x8A, 0x1D        ; mov bl,es:[di]
        db      0x26, 0x3A, 0x1D        ; cmp bl,es:[di]
        db      0x74, 0xFB              ; je the compare
        db      0x26, 0x8A, 0x1D        ; mov bl,es:[di]
        db      0xB8, 0xE4, 0xFF        ; mov ax,-28
        db      0x99                    ; cwd
        db      0xE8
        dw      schleife - ($ + 2)      ; call the loop
        db      0xF7, 0xD0              ; not ax
        db      0xF7, 0xD2              ; not dx
        db      0xB9
        dw      55                      ; mov cx,55: the divisor
        db      0xF7, 0xF1              ; div cx
        db      0xA3
        dw      zaehler                 ; mov [DelayCnt],ax

        call    vektor_zurueck
        ; a wait of 1000 ms from the start of a tick
        mov     ax, 0x0040
        mov     es, ax
        mov     ax, [es:0x006C]
.flanke:
        cmp     ax, [es:0x006C]
        je      .flanke
        mov     ax, [es:0x006C]
        mov     [anfang], ax
        mov     ax, 1000
        push    ax
        push    cs                      ; a far call into the same segment
        call    warten
        mov     ax, 0x0040
        mov     es, ax
        mov     ax, [es:0x006C]
        sub     ax, [anfang]
        mov     [ticks], ax
        mov     dx, text_ticks
        mov     ah, 0x09
        int     0x21
        mov     ax, [ticks]
        call    zahl_ausgeben
        mov     dx, text_zeilenende
        mov     ah, 0x09
        int     0x21
        mov     al, [ticks]
        mov     ah, 0x4C
        int     0x21

%include "abbruch.inc"

; Delay(ms), a far procedure: for each millisecond the loop counts DX:AX = 0:DelayCnt down
warten:
        db      0x8B, 0xDC              ; mov bx,sp
        db      0x36, 0x8B, 0x4F, 0x04  ; mov cx,ss:[bx+4]
        db      0xE3, 0x13              ; jcxz the return
        db      0x8E, 0x06
        dw      seg0040                 ; mov es,[Seg0040]
        db      0x33, 0xFF              ; xor di,di
        db      0x26, 0x8A, 0x1D        ; mov bl,es:[di]
        db      0xA1
        dw      zaehler                 ; mov ax,[DelayCnt]
        db      0x33, 0xD2              ; xor dx,dx
        db      0xE8, 5 + fuellbytes, 0x00 ; call the loop
        db      0xE2, 0xF6              ; loop the mov ax
        db      0xCA, 0x02, 0x00        ; retf 2
%ifdef FUELLUNG
        db      0x87, 0xDB              ; xchg bx,bx
%endif
; the count-down loop: DX:AX down to below zero, or until the byte at ES:DI is no longer BL
schleife:
        db      0x2D, 0x01, 0x00        ; sub ax,1
        db      0x83, 0xDA, 0x00        ; sbb dx,0
        db      0x72, 0x05              ; jc the return
        db      0x26, 0x3A, 0x1D        ; cmp bl,es:[di]
        db      0x74, 0xF3              ; je the sub
        db      0xC3                    ; ret
%if schleife - warten != 30 + fuellbytes
  %error "the delay routine must be the 30 bytes in front of the loop and its filler"
%endif

text_ticks      db 'Ticks: $'
text_zeilenende db 13, 10, '$'
text_ueberlauf  db 'Division overflow in delay calibration', 13, 10, '$'
alt_ofs         dw 0
alt_seg         dw 0
seg0040         dw 0
zaehler         dw 0
anfang          dw 0
ticks           dw 0

        align   16
stapel          times 512 db 0
stapelende:

dateilaenge equ kopflaenge + ($ - $$)
