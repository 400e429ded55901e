#pragma once

// The spellings that the INI reader and the writer share, each written once: the "@" forms that
// mark a value of another type than text, and C's escapes of characters in a text.
//
//     if (forms::kByteArray.opens(text))
//         bytes = forms::kByteArray.inside(text).toLatin1();

#include <QDataStream>
#include <QLatin1String>
#include <QStringView>

#include <array>
#include <cstddef>

namespace crux::ini {

/// A text form "@Name(...)": its opening, '(' included, and a ')' that closes it.
struct Form {
    QLatin1String opening;

    bool opens(QStringView text) const { return text.startsWith(opening); }

    /// What stands between the opening and the closing ')' of `text`, which has this form.
    QStringView inside(QStringView text) const
    {
        return text.mid(opening.size(), text.size() - opening.size() - 1);
    }
};

/// A value streamed by QDataStream in `version`, its bytes written as Latin-1 characters.
struct StreamedForm : Form {
    QDataStream::Version version;
};

/// A rectangle, size or point: `numbers` integers apart by single spaces.
struct GeometryForm : Form {
    int numbers;
};

template <std::size_t size>
constexpr QLatin1String literal(const char (&text)[size])
{
    return QLatin1String(text, static_cast<int>(size - 1));
}

namespace forms {

constexpr Form kByteArray{literal("@ByteArray(")};
/// A text that holds a null character.
constexpr Form kString{literal("@String(")};
constexpr StreamedForm kDateTime{{literal("@DateTime(")}, QDataStream::Qt_5_6};
/// Every other type that has no form of its own.
constexpr StreamedForm kVariant{{literal("@Variant(")}, QDataStream::Qt_4_0};
constexpr GeometryForm kRect{{literal("@Rect(")}, 4};
constexpr GeometryForm kSize{{literal("@Size(")}, 2};
constexpr GeometryForm kPoint{{literal("@Point(")}, 2};
/// No value; an empty list is written so too.
constexpr QLatin1String kInvalid = literal("@Invalid()");

} // namespace forms

/// A character that a backslash and a letter stand for. Qt reads a few that it never writes.
struct Escape {
    char code;
    char character;
    bool isWritten;
};

constexpr Escape kEscapes[] = {
    {'a', '\a', true},  {'b', '\b', true}, {'f', '\f', true},   {'n', '\n', true},
    {'r', '\r', true},  {'t', '\t', true}, {'v', '\v', true},   {'"', '"', true},
    {'\\', '\\', true}, {'?', '?', false}, {'\'', '\'', false},
};

namespace detail {

template <bool byCode>
constexpr std::array<char, 128> escapeTable()
{
    std::array<char, 128> table = {};
    for (const Escape& escape : kEscapes) {
        if (byCode)
            table[static_cast<unsigned char>(escape.code)] = escape.character;
        else if (escape.isWritten)
            table[static_cast<unsigned char>(escape.character)] = escape.code;
    }
    return table;
}

constexpr std::array<char, 128> kCharacterOfCode = escapeTable<true>();
constexpr std::array<char, 128> kCodeOfCharacter = escapeTable<false>();

} // namespace detail

/// The character that "\`code`" stands for, or 0 when it is none of C's letter escapes.
constexpr char escapedCharacter(char code)
{
    const auto index = static_cast<unsigned char>(code);
    return index < 128 ? detail::kCharacterOfCode[index] : 0;
}

/// The letter that follows the backslash of `c`, or 0 when `c` is written otherwise.
constexpr char escapeCode(char16_t c)
{
    return c < 128 ? detail::kCodeOfCharacter[c] : 0;
}

} // namespace crux::ini
