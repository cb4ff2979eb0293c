        .org 00000h
        MOV R0, #50h                     ; 00000  0050
        MOV R1, #0DCh                    ; 00002  01DC
        BL 01ACEh                        ; 00004  F001 1ACE
        MOV R0, #3Ch                     ; 00008  003C
        MOV R1, #0DCh                    ; 0000A  01DC
        BL 01A90h                        ; 0000C  F001 1A90
        BL 020C2h                        ; 00010  F001 20C2
        L ER0, 0D42Ah                    ; 00014  9012 D42A
        BL 01B52h                        ; 00018  F001 1B52
        MOV R0, #00h                     ; 0001C  0000
        MOV R1, #2Eh                     ; 0001E  012E
        BL 01AB2h                        ; 00020  F001 1AB2
        MOV R0, #40h                     ; 00024  0040
        MOV R1, #0DDh                    ; 00026  01DD
        BL 01A90h                        ; 00028  F001 1A90
        L ER0, 0D42Ch                    ; 0002C  9012 D42C
        BL 01B52h                        ; 00030  F001 1B52
        MOV R0, #28h                     ; 00034  0028
        MOV R1, #2Eh                     ; 00036  012E
        BL 01AB2h                        ; 00038  F001 1AB2
        MOV R0, #40h                     ; 0003C  0040
        MOV R1, #0DDh                    ; 0003E  01DD
        BL 01ACEh                        ; 00040  F001 1ACE
        MOV R0, #40h                     ; 00044  0040
        MOV R1, #0DDh                    ; 00046  01DD
        BL 01A90h                        ; 00048  F001 1A90
        BL 020C2h                        ; 0004C  F001 20C2
        MOV R0, #40h                     ; 00050  0040
        MOV R1, #0DDh                    ; 00052  01DD
        BL 01A72h                        ; 00054  F001 1A72
        MOV R0, #3Ch                     ; 00058  003C
        MOV R1, #0DCh                    ; 0005A  01DC
        BL 01ACEh                        ; 0005C  F001 1ACE
        MOV R0, #40h                     ; 00060  0040
        MOV R1, #0DDh                    ; 00062  01DD
        BL 01A90h                        ; 00064  F001 1A90
        BL 020C2h                        ; 00068  F001 20C2
        L ER0, 0D42Ah                    ; 0006C  9012 D42A
        BL 01B52h                        ; 00070  F001 1B52
        MOV R0, #14h                     ; 00074  0014
        MOV R1, #2Eh                     ; 00076  012E
        BL 01AB2h                        ; 00078  F001 1AB2
        MOV R0, #28h                     ; 0007C  0028
        MOV R1, #0DCh                    ; 0007E  01DC
        BL 01A9Ah                        ; 00080  F001 1A9A
        MOV R0, #28h                     ; 00084  0028
        MOV R1, #0DCh                    ; 00086  01DC
        BL 01A90h                        ; 00088  F001 1A90
        L ER0, 0D42Ch                    ; 0008C  9012 D42C
        BL 01B52h                        ; 00090  F001 1B52
        MOV R0, #3Ch                     ; 00094  003C
        MOV R1, #2Eh                     ; 00096  012E
        BL 01AB2h                        ; 00098  F001 1AB2
        MOV R0, #28h                     ; 0009C  0028
        MOV R1, #0DCh                    ; 0009E  01DC
        BL 01A9Ah                        ; 000A0  F001 1A9A
        MOV R0, #40h                     ; 000A4  0040
        MOV R1, #0DDh                    ; 000A6  01DD
        BL 01ACEh                        ; 000A8  F001 1ACE
        MOV R0, #40h                     ; 000AC  0040
        MOV R1, #0DDh                    ; 000AE  01DD
        BL 01A90h                        ; 000B0  F001 1A90
        MOV R0, #0A0h                    ; 000B4  00A0
        MOV R1, #0D6h                    ; 000B6  01D6
        MOV R2, #54h                     ; 000B8  0254
        MOV R3, #0DDh                    ; 000BA  03DD
        BL 00B16h                        ; 000BC  F001 0B16
        POP PC                           ; 000C0  F28E
        PUSH LR                          ; 000C2  F8CE
        MOV R0, #0A0h                    ; 000C4  00A0
        MOV R1, #0D6h                    ; 000C6  01D6
        BL 01A72h                        ; 000C8  F001 1A72
        MOV R0, #28h                     ; 000CC  0028
        MOV R1, #0DCh                    ; 000CE  01DC
        BL 01A9Ah                        ; 000D0  F001 1A9A
        MOV R0, #28h                     ; 000D4  0028
        MOV R1, #0DCh                    ; 000D6  01DC
        BL 01A90h                        ; 000D8  F001 1A90
        POP PC                           ; 000DC  F28E
        L R0, 0D42Eh                     ; 000DE  9010 D42E
        MOV R4, #14h                     ; 000E2  0414
        MUL ER0, R4                      ; 000E4  F044
        ADD ER0, ER2                     ; 000E6  F026
        RT                               ; 000E8  FE1F
        L R2, 0D604h                     ; 000EA  9210 D604
        BEQ 0010Ah                       ; 000EE  C90D
        MOV ER4, ER0                     ; 000F0  F405
        L R2, 0004h[ER4]                 ; 000F2  9248 0004
        BEQ 00106h                       ; 000F6  C907
        L ER2, 0002h[ER4]                ; 000F8  A248 0002
        ADD ER2, #-17                    ; 000FC  E2EF
        L ER0, 0D602h                    ; 000FE  9012 D602
        CMP ER0, ER2                     ; 00102  F027
        BLTS 0010Ah                      ; 00104  C502
        MOV R0, #00h                     ; 00106  0000
        RT                               ; 00108  FE1F
        MOV R0, #01h                     ; 0010A  0001
        RT                               ; 0010C  FE1F
        L R0, 0D604h                     ; 0010E  9010 D604
        BEQ 0011Ch                       ; 00112  C904
        L R0, 0D600h                     ; 00114  9010 D600
        BNE 0011Ch                       ; 00118  C801
        RT                               ; 0011A  FE1F
        B 01CF8h                         ; 0011C  F000 1CF8
        PUSH LR                          ; 00120  F8CE
        BL 0210Eh                        ; 00122  F001 210E
        BL 01D30h                        ; 00126  F001 1D30
        MOV R0, #28h                     ; 0012A  0028
        MOV R1, #0DCh                    ; 0012C  01DC
        BL 01A90h                        ; 0012E  F001 1A90
        L ER0, 0D42Ah                    ; 00132  9012 D42A
        BL 01B52h                        ; 00136  F001 1B52
        MOV R0, #0D8h                    ; 0013A  00D8
        MOV R1, #2Dh                     ; 0013C  012D
        BL 01AB2h                        ; 0013E  F001 1AB2
        MOV R0, #28h                     ; 00142  0028
        MOV R1, #0DCh                    ; 00144  01DC
        BL 01A9Ah                        ; 00146  F001 1A9A
        POP PC                           ; 0014A  F28E
        PUSH LR                          ; 0014C  F8CE
        BL 0210Eh                        ; 0014E  F001 210E
        BL 01D30h                        ; 00152  F001 1D30
        MOV R0, #0D8h                    ; 00156  00D8
        MOV R1, #2Dh                     ; 00158  012D
        BL 01ABEh                        ; 0015A  F001 1ABE
        MOV R0, #28h                     ; 0015E  0028
        MOV R1, #0DCh                    ; 00160  01DC
        BL 01A90h                        ; 00162  F001 1A90
        L ER0, 0D42Ah                    ; 00166  9012 D42A
        BL 01B52h                        ; 0016A  F001 1B52
        MOV R0, #28h                     ; 0016E  0028
        MOV R1, #0DCh                    ; 00170  01DC
        BL 01A9Ah                        ; 00172  F001 1A9A
        POP PC                           ; 00176  F28E
        PUSH LR                          ; 00178  F8CE
        L R0, 0D600h                     ; 0017A  9010 D600
        ST R0, 0D436h                    ; 0017E  9011 D436
        MOV R0, #00h                     ; 00182  0000
        ST R0, 0D600h                    ; 00184  9011 D600
        MOV R0, #50h                     ; 00188  