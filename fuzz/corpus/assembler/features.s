; Directives, macros, repeats and conditions
        .equ BASE, 1000h
        .include "inc.s"
.macro LOADK reg, value=1
        MOV \reg, #\value
.endm
start:  .org 100h
        LOADK R0, 5
        LOADK R1
        PAIR 1, 2
        .rept 3
        ADD R0, #1
        .endr
.loop:  BNE .loop
        .if BASE > 800h
        L ER0, BASE[ER2]
        .elseif 1
        NOP
        .else
        .error "never"
        .endif
        .ifdef start
        BL far
        .endif
        .align 4
table:  .dw start, offset(far), table - start
        .db "ab\n", 0, -1, 'x'
        .asciz "text"
        .ds 3, 0AAh
        .incbin "data.bin"
        .org 10000h
far:    ST R0, 1:[ER2]
        L R1, DSR:1234h[ER4]
        PUSH LR, EA
        POP PC
        RT
