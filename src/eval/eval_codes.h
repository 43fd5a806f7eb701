// The operation codes of the evaluator's table, the raising of its
// arithmetic failures and its rounding, shared by the evaluator's source
// files.
//
// The codes are those the table gives each name; a name outside the table
// has code 0. Every arithmetic failure leaves the evaluator as an
// EvalException with one of the three fixed messages.
#pragma once

#include <cstdint>

namespace tavlin {

enum TEvalCode : int32_t {
  ecNone = 0,
  ecNum = 1,
  ecAdd = 3,
  ecSub = 4,
  ecMult = 5,
  ecDiv = 6,
  ecMinus = 7,
  ecAnd = 8,
  ecOr = 9,
  ecNot = 10,
  ecSciNum = 11,
  ecParenth = 12,
  ecPower = 13,
  ecSqrt = 14,
  ecFactorial = 15,
  ecPi = 17,
  ecIsMember = 18,
  ecFunction = 20,
  ecExp = 21,
  ecLn = 22,
  ecRound = 23,
  ecTrunc = 24,
  ecGSF = 25,
  ecGCD = 26,
  ecTrig = 30,
  ecSin = 31,
  ecCos = 32,
  ecTan = 33,
  ecCot = 34,
  ecSec = 35,
  ecCsc = 36,
  ecArcSin = 40,
  ecArcCos = 41,
  ecArcTan = 42,
  ecArcSinH = 50,
  ecArcCosH = 51,
  ecArcTanH = 52,
  ecGreaterThan = 80,
  ecLessThan = 81,
  ecGreaterThanEqual = 82,
  ecLessThanEqual = 83,
  ecEqual = 84,
  ecNotEqual = 85,
  ecInteger = 90,
  ecReal = 91,
  ecEven = 92,
  ecOdd = 93,
  ecComma = 100,
  ecElement = 110,
  ecCofactor = 111,
  ecTranspose = 112,
  ecExpand = 113,
  ecDeterminant = 114,
  ecRows = 115,
  ecColumns = 116,
};

enum class TEvalFault { InvalidOperation, ZeroDivide, Overflow };

// Raises the EvalException of the fault.
[[noreturn]] void FailEval(TEvalFault fault);

// x rounded half to even, or truncated toward zero, as a value of the
// 32-bit range; outside it the operation is invalid.
long double RoundedInt32(long double x);
long double TruncatedInt32(long double x);

}  // namespace tavlin
