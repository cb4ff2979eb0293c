; Whole-core check: a sieve of the primes below 256, their count in binary
; and in BCD, and the CRC-16 (polynomial 1021h, start FFFFh) of "123456789"
; read from code segment 1 through a data-segment prefix.
;   D000h..  the primes, one byte each
;   D0F0h    their count;  D0F1h  the count in BCD
;   D0F2h    the CRC (word)
        .org 0
        .dw 0F000h              ; SP
        .dw start               ; reset

        .org 100h
start:
        BL clear_flags
        BL sieve
        BL collect
        BL crc16
        BRK

; D100h..D1FFh := 0
clear_flags:
        MOV R0, #0
        LEA 0D100h
        MOV R2, #0
.loop:  ST R0, [EA+]
        ADD R2, #0FFh
        BNE .loop
        RT

; flag[j] := 1 for every multiple j >= i*i of every i < 16 with flag[i] = 0
sieve:
        MOV R3, #0D1h
        MOV R4, #2
.outer: MOV R2, R4
        L R0, [ER2]
        BNE .next
        MOV R0, R4
        MUL ER0, R4             ; j = i * i
.inner: MOV R2, R0
        MOV R5, #1
        ST R5, [ER2]
        ADD R0, R4
        BGE .inner              ; until j passes 255
.next:  ADD R4, #1
        CMP R4, #16
        BNE .outer
        RT

collect:
        PUSH LR
        LEA 0D000h
        MOV R3, #0D1h
        MOV R4, #2
        MOV R6, #0
        MOV R7, #0
.loop:  MOV R2, R4
        L R0, [ER2]
        BNE .skip
        ST R4, [EA+]
        BL count_one
.skip:  ADD R4, #1
        BNE .loop
        ST R6, 0D0F0h
        ST R7, 0D0F1h
        POP PC

count_one:
        ADD R6, #1
        ADD R7, #1
        DAA R7
        RT

crc16:
        MOV R8, #0FFh
        MOV R9, #0FFh
        LEA offset(text)
        MOV R10, #9
.byte:  L R0, 1:[EA+]
        XOR R9, R0
        MOV R11, #8
.bit:   ADD ER8, ER8            ; C = the bit shifted out
        BGE .nox
        XOR R9, #10h
        XOR R8, #21h
.nox:   ADD R11, #0FFh
        BNE .bit
        ADD R10, #0FFh
        BNE .byte
        ST ER8, 0D0F2h
        RT

        .org 10000h
text:   .ascii "123456789"
