; Powers, roots, reciprocal, factorial and absolute value.
; Numbers used: T_X, T_Y, T_YI (powers), T_R, T_G (roots), T_B, T_BL, T_I,
; T_IL (integer powers); they call the logarithms and exponentials, which use
; others (T_N among them).

; fn_sqr, fn_cube, fn_inv, fn_abs: x^2, x^3, 1/x, |x|.
fn_sqr:
        PUSH    LR
        FST     T_B
        FMUL    T_B
        POP     PC
fn_cube:
        PUSH    LR
        FST     T_B
        FMUL    T_B
        FMUL    T_B
        POP     PC
fn_inv:
        PUSH    LR
        LDW     R0, R1, c_one
        BL      m_rdiv
        POP     PC
fn_abs:
        MOV     R0, #0
        ST      R0, FA+N_SIGN
        RT

; ipow: FA := FA^ER0 (ER0 >= 0) by squaring; 0^0 is 1 here. The power and
; the square are each kept in two parts (T_I + T_IL, T_B + T_BL), so that the
; roundings of up to a dozen products do not add up.
ipow:
        PUSH    LR
        ST      ER0, M_IP
        FST     T_B
        LDW     R0, R1, T_BL
        BL      num_zero
        LDW     R0, R1, T_IL
        BL      num_zero
        FLDI    1
        FST     T_I
ip_loop:
        L       ER0, M_IP
        BEQ     ip_done
        TB      R0.0
        BEQ     ip_square
        FLD     T_IL                    ; I := I B
        FMUL    T_B
        FST     T_IL
        FLD     T_I
        FMUL    T_BL
        FADD    T_IL
        FST     T_IL
        FLD     T_I
        FMUL2   T_B
        FST     T_I
        FLD     FLO
        FADD    T_IL
        FST     T_IL
ip_square:
        L       ER0, M_IP
        SRLC    R0, #1
        SRL     R1, #1
        ST      ER0, M_IP
        L       ER0, M_IP               ; shifts leave Z alone: the load sets it
        BEQ     ip_done                 ; no bits left: no square that could overflow
        FLD     T_B                     ; B := B^2
        FMUL    T_BL
        FMULI   2
        FST     T_BL
        FLD     T_B
        FMUL2   T_B
        FST     T_B
        FLD     FLO
        FADD    T_BL
        FST     T_BL
        BAL     ip_loop
ip_done:
        FLD     T_I
        FADD    T_IL
        POP     PC

; fn_pow: FA := FA^FB. Integer exponents up to 64 by squaring (exact where
; the result fits), others as e^(y ln|x|) with ln|x| and y ln|x| each in two
; parts (see ln_wide), so that a large y ln|x| keeps its last digits; a
; negative base needs an integer exponent.
fn_pow:
        MOV     R0, #0
        ST      R0, M_XR
; pow_of: as fn_pow; with M_XR = 1, FB is 1 / T_YI and the general way
; takes ln|x| / T_YI instead of FB ln|x|, so a root keeps all the digits of
; its index.
pow_of:
        PUSH    LR
        FST     T_X
        LDW     R0, R1, FB
        LDW     R2, R3, T_Y
        BL      num_copy
        FLD     T_Y
        BL      fa_small_int
        CMP     R2, #0
        BNE     pw_general
        LDW     R2, R3, 65
        CMP     ER0, ER2
        BGE     pw_general
        PUSH    ER0
        L       R0, FA+N_SIGN
        PUSH    R0
        FLD     T_X
        POP     R0
        POP     ER2
        L       R1, FA+N_DIG
        BNE     pw_int
        ; 0^n: 0 for n > 0, undefined otherwise.
        CMP     R0, #0
        BNE     pw_bad
        MOV     R0, R2
        OR      R0, R3
        BEQ     pw_bad
        POP     PC
pw_int:
        CMP     R0, #0
        BEQ     pw_int_go
        ; x^-n = (1/x)^n, and 1/x = q (1 + r) with q rounded and r = 1 - q x,
        ; so x^-n = q^n (1 + n r): r's n-fold weight is not left out.
        PUSH    ER2
        BL      fn_inv
        FST     T_N                     ; q
        FMUL2   T_X
        FRSUB   c_one                   ; exact: q x is near 1
        FSUB    FLO
        POP     ER0
        PUSH    ER0
        BL      m_muli
        FST     T_D                     ; n r
        FLD     T_N
        POP     ER0
        BL      ipow
        FST     T_N
        FMUL    T_D
        FADD    T_N
        POP     PC
pw_int_go:
        MOV     ER0, ER2
        BL      ipow
        POP     PC
pw_general:
        FLD     T_X
        L       R0, FA+N_DIG
        BNE     pw_nonzero
        FLD     T_Y                     ; 0^y: 0 for y > 0
        L       R0, FA+N_DIG
        BEQ     pw_bad
        L       R0, FA+N_SIGN
        BNE     pw_bad
        B       fa_zero_pop
pw_beyond:
        ; t beyond the range: x^y far below it is 0, far above it too large.
        L       R0, FA+N_SIGN
        BEQ     pw_bad
        B       fa_zero_pop
pw_bad:
        B       math_error
pw_nonzero:
        MOV     R0, #0
        ST      R0, M_RNEG
        L       R0, FA+N_SIGN
        BEQ     pw_log
        FLD     T_Y                     ; a negative base: y must be an integer
        BL      fa_is_int
        CMP     R0, #0
        BEQ     pw_bad
        BL      fa_int_odd
        ST      R0, M_RNEG
        FLD     T_X
pw_log:
        BL      fn_abs
        BL      ln_check
        BL      ln_wide                 ; ln|x| = T_LH + T_LL
        L       R0, M_XR
        BNE     pw_root
        ; t = y ln|x| = T_N + T_XLO
        FLD     T_LH
        LDW     R0, R1, T_Y
        BL      m_ldb
        BL      f_mul2
        CMP     R0, #0
        BNE     pw_beyond
        FST     T_N
        LDW     R0, R1, FLO
        LDW     R2, R3, T_XLO
        BL      num_copy
        FLD     T_LL
        FMUL    T_Y
        FADD    T_XLO
        BAL     pw_exp
pw_root:
        ; t = ln|x| / index = T_N + T_XLO
        FLD     T_LH
        LDW     R0, R1, T_YI
        BL      m_ldb
        BL      f_div
        CMP     R0, #0
        BNE     pw_beyond
        FST     T_N
        FMUL2   T_YI
        FRSUB   T_LH                    ; exact: they nearly agree
        FSUB    FLO
        FADD    T_LL
        FDIV    T_YI
pw_exp:
        FST     T_XLO
        FLD     T_N
        BL      exp_wide
        L       R0, M_RNEG
        BEQ     pw_done
        BL      f_neg
pw_done:
        POP     PC

fa_zero_pop:
        BL      fa_zero
        POP     PC

; fn_xroot: FA := the FA-th root of FB, called as y xroot x: FA = y,
; FB = x. Integer indices 1 to 64 go through root_n, others through
; x^(1/y); a negative x has a root only for an odd integer index.
fn_xroot:
        PUSH    LR
        FST     T_Y
        BL      fa_small_int
        CMP     R2, #0
        BNE     xr_general
        LDW     R2, R3, 65
        CMP     ER0, ER2
        BGE     xr_general
        MOV     R2, R0
        OR      R2, R1
        BEQ     xr_bad                  ; the 0th root
        L       R2, FA+N_SIGN
        BNE     xr_general
        PUSH    ER0
        LDW     R0, R1, FB
        BL      m_lda
        POP     ER0
        BL      root_n
        POP     PC
xr_general:
        FLD     T_Y
        L       R0, FA+N_DIG
        BEQ     xr_bad
        ; A negative x has a root for an odd integer index, -(|x|^(1/y)), and
        ; none for an even one; other indices are left to x^(1/y).
        MOV     R0, #0
        L       R1, FB+N_SIGN
        BEQ     xr_signed
        BL      fa_is_int
        CMP     R0, #0
        BEQ     xr_signed
        BL      fa_int_odd
        CMP     R0, #0
        BEQ     xr_bad
        MOV     R1, #0
        ST      R1, FB+N_SIGN
xr_signed:
        PUSH    R0
        LDW     R0, R1, FB
        LDW     R2, R3, T_X
        BL      num_copy
        FST     T_YI                    ; y
        LDW     R0, R1, c_one
        BL      m_rdiv                  ; 1 / y
        LDW     R0, R1, FA
        LDW     R2, R3, FB
        BL      num_copy
        FLD     T_X
        MOV     R0, #1
        ST      R0, M_XR
        BL      pow_of
        POP     R0
        CMP     R0, #0
        BEQ     xr_done
        BL      f_neg
xr_done:
        POP     PC
xr_bad:
        B       math_error

; fn_sqrt, fn_cbrt: the square and the cube root.
fn_sqrt:
        MOV     ER0, #2
        BAL     root_n
fn_cbrt:
        MOV     ER0, #3

; root_n: FA := the ER0-th root of FA (1 <= ER0 <= 64); a negative FA
; has one only for an odd index. A first guess from e^(ln|x| / n), good to
; some 17 digits, then one Newton step g := ((n-1) g + x / g^(n-1)) / n,
; which leaves an exact root a unit of the 18th digit or less from it.
root_n:
        PUSH    LR
        ST      R0, M_RN
        L       R1, FA+N_DIG
        BEQ     rn_out                  ; the root of 0 is 0
        L       R1, FA+N_SIGN
        ST      R1, M_RNEG
        BEQ     rn_go
        TB      R0.0
        BEQ     rt_bad
rn_go:
        MOV     R1, #0
        ST      R1, FA+N_SIGN
        FST     T_R
        BL      fn_ln
        L       R0, M_RN
        MOV     R1, #0
        BL      m_divi
        BL      fn_exp
        FST     T_G
        BL      root_step
        L       R0, M_RNEG
        BEQ     rn_out
        BL      f_neg
rn_out:
        POP     PC
rt_bad:
        B       math_error

; root_step: one Newton step from T_G towards the M_RN-th root of T_R.
root_step:
        PUSH    LR
        FLD     T_G
        L       R0, M_RN
        MOV     R1, #0
        ADD     ER0, #-1
        BL      ipow                    ; g^(n-1)
        FRDIV   T_R                     ; x / g^(n-1)
        FST     T_P
        FLD     T_G
        L       R0, M_RN
        MOV     R1, #0
        ADD     ER0, #-1
        BL      m_muli
        FADD    T_P
        L       R0, M_RN
        MOV     R1, #0
        BL      m_divi
        FST     T_G
        POP     PC

; fn_fact: FA := FA! for the integers 0 to 69.
; x is taken as the display shows it, at 10 digits: 1/3x3, kept as
; 0.999999999999999 and shown as 1, is 1, and its factorial 1.
fn_fact:
        PUSH    LR
        MOV     R0, #SHOWN_DIGITS
        BL      fa_round_digits
        BL      fa_small_int
        CMP     R2, #0
        BNE     ft_bad
        L       R2, FA+N_SIGN
        BNE     ft_bad
        CMP     R1, #0
        BNE     ft_bad
        CMP     R0, #70
        BGE     ft_bad
        ST      R0, M_N
        FLDI    1
ft_loop:
        L       R0, M_N
        CMP     R0, #2
        BLT     ft_done
        MOV     R1, #0
        BL      m_muli
        L       R0, M_N
        ADD     R0, #-1
        ST      R0, M_N
        BAL     ft_loop
ft_done:
        POP     PC
ft_bad:
        B       math_error
