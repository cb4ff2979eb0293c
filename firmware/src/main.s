; kv-770LT calculator firmware: entry file.
;
; Everything lives in code segment 0, below the ROM window's end (0xD000), so
; tables are read with plain loads. Calling convention: see README.md.

        .include "macros.inc"
        .include "hw.inc"
        .include "ram.inc"
        .include "keys.inc"
        .include "tokens.inc"
        .include "qr.inc"

        .org 0
        .dw STACK_TOP                   ; initial SP
        .dw reset                       ; reset
        .dw brk_entry                   ; BRK at level 0/1: restart
        .dw int_ignore                  ; debugger
        .dw int_ignore                  ; 08 WDTINT
        .dw int_key                     ; 0A XI0INT: a key in the mailbox
        .dw int_ignore                  ; 0C XI1INT
        .dw int_ignore                  ; 0E XI2INT
        .dw int_ignore                  ; 10 XI3INT
        .dw int_done                    ; 12 TM0INT: service done, or no key
        .dw int_ignore                  ; 14 L256SINT
        .dw int_ignore                  ; 16 L1024SINT
        .dw int_ignore                  ; 18 L4096SINT
        .dw int_ignore                  ; 1A L16384SINT
        .dw int_ignore                  ; 1C SIO0INT
        .dw int_ignore                  ; 1E I2C0INT
        .dw int_ignore                  ; 20 I2C1INT
        .dw int_ignore                  ; 22 BENDINT
        .dw int_ignore                  ; 24 BLOWINT
        .dw int_ignore                  ; 26 RTCINT
        .dw int_ignore                  ; 28 AL0INT
        .dw int_ignore                  ; 2A AL1INT

        .org 100H
        .include "boot.s"
        .include "service.s"
        .include "state.s"
        .include "display.s"
        .include "screen.s"
        .include "keymap.s"
        .include "editor.s"
        .include "history.s"
        .include "parser.s"
        .include "number.s"
        .include "decimal.s"
        .include "format.s"
        .include "modes.s"
        .include "math_core.s"
        .include "math_log.s"
        .include "math_pow.s"
        .include "math_trig.s"
        .include "math_const.s"

        .align 2
        .include "fontdir.s"
        .include "font_small.s"
        .include "font_large.s"

; The QR code lies above the range where the loaders leave single bytes
; unwritten (firmware/README.md), so it takes none of the zero bytes there.
        .org 9400H
        .include "qr_screen.s"
        .include "qr_link.s"
        .include "qr_encode.s"
        .include "qr_matrix.s"
        .include "qr_mask.s"
