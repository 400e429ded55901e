/*
 * Passes Vek_RSAVerifyFile a key, digest and signature as hex text, first a set that verifies and
 * then altered copies of each part, all of which must be refused.
 */
#include "base/rsaverify.h"

#include "support/testing.h"

namespace crux {
namespace {

// Made by `openssl dgst -sha256 -sign`. The exponent is 17; the plug-in tests' key has the usual
// one.
const std::string kKey =
    "305A300D06092A864886F70D010101050003490030460241009AA425B30968834005634867FDD7651791175FAF4649"
    "6F670935BD2B3FC2878CE1EAC8030D031BB19B144C3C5634A700FEE3180F5E36BBAA2F1C907C91CBD11F020111";
const std::string kDigest = "d41d8cd98f00b204e9800998ecf8427e";
const std::string kSignature = "0c6ebf7076770ef1cd2468e808ad521ed90f8a64e8d00462af2f48825106bdf9"
                               "05548dc63fbe264fd6ad09e80887d2d6283ab6921ddf88eb938dfa6743ad3ce0";
// Equal to kSignature modulo the key's modulus, so raising it to the exponent gives the same
// result. Refusing it takes a check that the signature is smaller than the modulus.
const std::string kSignaturePlusModulus =
    "a712e5237fdf9231d287b1500684b7366a26ea142f1973c9b86505ad90c94585"
    "e73f55c94cc1420171c156245ebc79d7271dcea17c164495c2aa8ae3d5790dff";
const std::string kSha1Signature =
    "742ca482e7ceff90c65abf8926de8e80257b41dd3206589ae7cd3292e6a43c15"
    "996bfecd8a11516547813cda494170695bc96d30ea8840203bdb40bb331c4d82";

TEST(RsaVerify, AcceptsOpensslsSignatureInEitherCase)
{
    EXPECT_TRUE(Vek_RSAVerifyFile(kKey, kDigest, kSignature));
    EXPECT_TRUE(Vek_RSAVerifyFile(QByteArray(kKey.c_str()).toLower().toStdString(), kDigest,
                                  QByteArray(kSignature.c_str()).toUpper().toStdString()));
    // Only the first digit of the digest differs, "e" for "d".
    EXPECT_FALSE(Vek_RSAVerifyFile(kKey, "e" + kDigest.substr(1), kSignature));
}

TEST(RsaVerify, RefusesEveryOtherSignature)
{
    // The altered copies keep or change the length on purpose: the leading space replaces a digit
    // and leaves 128 characters, while "00" in front keeps the number the same but makes 130, so a
    // comparison by value alone would accept it.
    for (const std::string& signature :
         {std::string(), std::string(128, '0'), "1" + kSignature.substr(1), kSignature.substr(1),
          " " + kSignature.substr(1), "00" + kSignature, kSignature + "\n", kSignaturePlusModulus,
          kSha1Signature}) {
        EXPECT_FALSE(Vek_RSAVerifyFile(kKey, kDigest, signature)) << signature;
    }
}

TEST(RsaVerify, RefusesMalformedKeys)
{
    const std::string zeroModulus = "301A300D06092A864886F70D01010105000309003006020100020111";
    const std::string tinyModulus = "301A300D06092A864886F70D0101010500030900300602014D020111";
    for (const std::string& key : {zeroModulus, tinyModulus, kKey + "00", "zz" + kKey}) {
        // Each bad key also meets a short and an empty signature, so that the refusal holds
        // whatever signature comes with it.
        for (const std::string& signature : {kSignature, std::string("02"), std::string()})
            EXPECT_FALSE(Vek_RSAVerifyFile(key, kDigest, signature)) << key;
    }
    // Every proper prefix of the key, from the empty one to one digit short, with odd lengths that
    // end in half a byte. The whole key is left out because it verifies.
    for (std::size_t length = 0; length < kKey.size(); ++length)
        EXPECT_FALSE(Vek_RSAVerifyFile(kKey.substr(0, length), kDigest, kSignature)) << length;
}

} // namespace
} // namespace crux
