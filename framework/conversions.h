#pragma once

#include "exceptions.h"

#include <QString>

#include <optional>

class QObject;

namespace Framework {

// The framework's integer conversion: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x" (either letter case). The value must fit a 32-bit
// signed integer; nothing may follow the digits.
std::optional<int> TryStrToInt(const QString& text);

// As TryStrToInt, raising the conversion error "'%s' は整数ではありません" with the text as given.
int StrToInt(const QString& text);

// The framework's refusal to copy one object into another of a kind it does not know
// ("%s を %s に代入することはできません", source class or "nil", then target class).
EConvertError assignError(const QObject* source, const QObject* target);

} // namespace Framework
