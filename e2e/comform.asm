; COMFORM.EXE: a .COM program as converters make an MZ program of it. It starts at FFF0:0100
; with its stack at FFF0:FFFE: DOS adds the load segment in 16 bits, so both are the PSP's
; segment, and the program asks for the 64 KB from the PSP on that a .COM program is given.
; It checks that it runs as a .COM program does: CS, SS and DS the PSP's segment, SP FFFE, and
; its own bytes at CS:0100. It prints "OK" and ends with exit code 0 when all is right;
; otherwise it ends with 11 to 14.
;
; The MZ header is written out here, so no DOS linker is needed:  nasm -f bin -o COMFORM.EXE

bits 16
cpu 8086

BILDLAENGE      equ 0x1000              ; the code, then a pattern for the packer

section kopf start=0
        db 'MZ'
        dw dateilaenge % 512            ; bytes in the last page
        dw (dateilaenge + 511) / 512    ; pages
        dw 0                            ; relocations
        dw kopflaenge / 16              ; header paragraphs
        dw (0xFF00 - BILDLAENGE) / 16   ; extra paragraphs needed: 64 KB from the PSP on
        dw 0xFFFF                       ; extra paragraphs wanted
        dw 0xFFF0                       ; SS: the PSP's segment
        dw 0xFFFE                       ; SP
        dw 0                            ; checksum
        dw start                        ; IP: 0100h
        dw 0xFFF0                       ; CS: the PSP's segment
        dw 0x1C                         ; relocation table
        dw 0                            ; overlay
        times 32 - ($ - $$) db 0
kopflaenge equ $ - $$

section code follows=kopf vstart=0x100
start:
        cmp     sp, 0xFFFE
        mov     al, 11
        jne     ende
        mov     ax, cs
        mov     bx, ds                  ; DS is the PSP's segment at the start of every program
        cmp     ax, bx
        mov     al, 12
        jne     ende
        mov     ax, ss
        cmp     ax, bx
        mov     al, 13
        jne     ende
        cmp     word [start], 0xFC83    ; cmp sp, imm8: our first instruction, at CS:0100
        mov     al, 14
        jne     ende
        mov     dx, gut
        mov     ah, 0x09
        int     0x21
        mov     al, 0
ende:
        mov     ah, 0x4C
        int     0x21
gut     db 'OK', 13, 10, '$'
%assign i 0
%rep BILDLAENGE - ($ - $$)
        db (i * 7 + 3) & 0xFF
%assign i i + 1
%endrep

dateilaenge equ kopflaenge + BILDLAENGE
