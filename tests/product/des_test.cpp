#include <crux/product/des.h>

#include "support/testing.h"

namespace crux {
namespace {

// The ciphertexts come from `openssl enc -des-ecb -nopad`, over data padded by hand.
TEST(Des, AgreesWithOpensslAndUsesTheFirstEightBytesOfTheKey)
{
    const struct {
        const char* key;
        QByteArray plain;
        const char* cipher;
    } cases[] = {
        {"some key", "a", "a274e98be8b9e0e5"},
        {"rnmd!kex", "a", "a274e98be8b9e0e5"}, // the lowest bit of a byte is only its parity
        {"some key and more", "12345678", "78235043bd41f17d73aa4ee249bf13cd"},
        {"Schlüssel", "12345678", "dc4fe14129ce4d395da9d046915f4fb1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.key);
        QByteArray data = each.plain;
        EXPECT_TRUE(KDES().encrypt(each.key, data));
        EXPECT_EQ(data.toHex(), each.cipher);

        const QByteArray sharedCopy = data;
        EXPECT_TRUE(KDES().decrypt(each.key, data));
        EXPECT_EQ(data, each.plain);
        EXPECT_EQ(sharedCopy.toHex(), each.cipher);
    }
}

TEST(Des, RestoresDataThatLooksLikePadding)
{
    for (int length = 0; length <= 17; ++length) {
        const QByteArray plain = '\xFF' + QByteArray(length, '\0');
        QByteArray data = plain;
        EXPECT_TRUE(KDES().encrypt("some key", data) && KDES().decrypt("some key", data));
        EXPECT_EQ(data, plain);
    }
}

TEST(Des, AShortKeyOrABadLengthChangesNothing)
{
    QByteArray empty;
    QByteArray block = "12345678";
    QByteArray blockAndAHalf = "123456789012";
    EXPECT_FALSE(KDES().encrypt("Schlüss", block));
    EXPECT_FALSE(KDES().decrypt("Schlüss", block));
    EXPECT_FALSE(KDES().encrypt("some key", empty));
    EXPECT_FALSE(KDES().decrypt("some key", empty));
    EXPECT_FALSE(KDES().decrypt("some key", blockAndAHalf));
    EXPECT_EQ(empty + block + blockAndAHalf, "12345678123456789012");
}

TEST(Des, PaddingIsARunOfAnyLengthAfterItsComplement)
{
    const struct {
        QByteArray blocks;
        bool valid;
        QByteArray left;
    } cases[] = {
        {'a' + QByteArray(15, ~'a'), true, "a"},
        {QByteArray(16, 'a'), false, QByteArray(16, 'a')},
        {"12345677", false, "12345677"},
    };
    for (const auto& each : cases) {
        QByteArray data = each.blocks;
        KDES().encrypt("some key", data);
        data.chop(8);
        EXPECT_EQ(KDES().decrypt("some key", data), each.valid);
        EXPECT_EQ(data, each.left);
    }
}

} // namespace
} // namespace crux
