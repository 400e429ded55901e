#include <crux/compat/memstream.h>

#include "compat/compatfixtures.h"

namespace crux::test {
namespace {

DWORD positionOf(IStream& stream)
{
    ULARGE_INTEGER position{9, 9};
    EXPECT_EQ(stream.Seek({}, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.HighPart, 0u);
    return position.LowPart;
}

ComPtr<IStream> cloneOf(IStream& stream)
{
    IStream* clone = nullptr;
    EXPECT_EQ(stream.Clone(&clone), S_OK);
    return ComPtr<IStream>(clone);
}

TEST(MemoryStream, TheVirtualTablesKeepTheirOrder)
{
    using S = IStream;
    EXPECT_TRUE(fillSlotsInOrder(&S::QueryInterface, &S::AddRef, &S::Release, &S::Read, &S::Write,
                                 &S::Seek, &S::SetSize, &S::CopyTo, &S::Commit, &S::Revert,
                                 &S::LockRegion, &S::UnlockRegion, &S::Stat, &S::Clone));
    EXPECT_EQ(slotOf(&IKGetHGlobal::GetHGlobal), 3);
}

TEST(MemoryStream, ReadingGivesWhatIsLeftAndThenNothing)
{
    const ComPtr<IStream> stream = streamOf("abcde");
    char buffer[8] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 2, nullptr), S_OK);
    EXPECT_EQ(stream->Read(buffer, ULONG{1} << 32, &read), S_OK);
    EXPECT_EQ(QByteArray(buffer, int(read)), "cde");
    EXPECT_EQ(stream->Read(buffer, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);

    EXPECT_EQ(stream->SetSize({1, 7}), S_OK);
    EXPECT_EQ(positionOf(*stream), 5u);
    EXPECT_EQ(stream->Read(buffer, 1, &read), S_FALSE);
}

TEST(MemoryStream, GapsAreZeroEvenWhereOlderBytesLay)
{
    const ComPtr<IStream> stream = streamOf("abcdefgh");
    stream->SetSize({2, 0});
    stream->SetSize({3, 0});
    stream->Seek({2, 0}, STREAM_SEEK_END, nullptr);
    ULONG written = 0;
    EXPECT_EQ(stream->Write("X", 1, &written), S_OK);
    EXPECT_EQ(written, 1u);
    stream->Seek({}, STREAM_SEEK_SET, nullptr);
    stream->Write("Y", 1, nullptr);
    EXPECT_EQ(contentOf(*stream), QByteArray("Yb\0\0\0X", 6));

    STATSTG record;
    EXPECT_EQ(stream->Stat(&record, 0), S_OK);
    EXPECT_EQ(record.type, STGTY_STREAM);
    EXPECT_EQ(record.cbSize.LowPart, 6u);
    EXPECT_EQ(record.pwcsName, nullptr);
}

TEST(MemoryStream, WhatItRefusesChangesNothing)
{
    const ComPtr<IStream> stream = streamOf("abc");
    stream->Seek({DWORD(-1), 0}, STREAM_SEEK_END, nullptr);
    EXPECT_EQ(stream->Seek({}, 3, nullptr), STG_E_SEEKERROR);
    EXPECT_EQ(stream->Seek({DWORD(-3), DWORD(-1)}, STREAM_SEEK_CUR, nullptr), STG_E_SEEKERROR);
    EXPECT_EQ(stream->Seek({0x7FFFFFFF, 0}, STREAM_SEEK_END, nullptr), STG_E_SEEKERROR);
    EXPECT_EQ(stream->SetSize({0x80000000, 0}), E_OUTOFMEMORY);
    for (const ULONG count : {ULONG{0x7FFFFFFE}, ULONG{1} << 32, ~ULONG{0}})
        EXPECT_EQ(stream->Write("x", count, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(stream->Stat(nullptr, 0), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->CopyTo(nullptr, {1, 0}, nullptr, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(stream->Revert(), E_NOTIMPL);
    EXPECT_EQ(stream->LockRegion({}, {}, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->UnlockRegion({}, {}, 0), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(positionOf(*stream), 2u);

    stream->Seek({0x7FFFFFFF, 0}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(stream->Write("x", 1, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(contentOf(*stream), "abc");
}

TEST(MemoryStream, CopyingCountsTheBytesAndPassesOnTheTargetsFailure)
{
    const ComPtr<IStream> stream = streamOf("abcde");
    FaultyStream target;
    ULARGE_INTEGER read{};
    ULARGE_INTEGER written{};
    EXPECT_EQ(stream->CopyTo(&target, {3, 1}, &read, &written), S_OK);
    EXPECT_EQ(target.content, "abc");
    EXPECT_EQ(read.LowPart, 3u);
    EXPECT_EQ(written.LowPart, 3u);

    target.fault = FaultyStream::Writing;
    EXPECT_EQ(stream->CopyTo(&target, {9, 0}, &read, &written), FaultyStream::kFailure);
    EXPECT_EQ(written.LowPart, 0u);
    EXPECT_EQ(positionOf(*stream), 3u);
}

TEST(MemoryStream, ACopyToACloneSurvivesTheMoveOfTheirBlock)
{
    const QByteArray content = QByteArray("0123456789").repeated(50'000);
    ComPtr<IStream> stream = streamOf(content);
    stream->Seek({3, 0}, STREAM_SEEK_SET, nullptr);
    const ComPtr<IStream> clone = cloneOf(*stream);
    clone->Seek({400'000, 0}, STREAM_SEEK_CUR, nullptr);

    EXPECT_EQ(stream->CopyTo(clone.get(), {DWORD(-1), 0}, nullptr, nullptr), S_OK);
    stream.reset();
    EXPECT_TRUE(contentOf(*clone) == content.left(400'003) + content.mid(3));
}

TEST(MemoryStream, ItsInterfacesShareOneCountAndTheBlockMayStayTheCallers)
{
    IStream* stream = nullptr;
    ASSERT_EQ(_XCreateStreamOnHGBL(nullptr, 0, &stream), S_OK);
    stream->Write(QByteArray(2000, 'x').data(), 2000, nullptr);

    void* found = nullptr;
    for (const GUID& id : {IID_IUnknown, IID_ISequentialStream, IID_IStream}) {
        EXPECT_EQ(stream->QueryInterface(id, &found), S_OK);
        EXPECT_EQ(found, stream);
        EXPECT_EQ(stream->Release(), 1u);
    }
    EXPECT_EQ(stream->QueryInterface(GUID{}, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);

    ASSERT_EQ(stream->QueryInterface(IID_IKGetHGlobal, &found), S_OK);
    EXPECT_EQ(stream->Release(), 1u);
    auto* const getter = static_cast<IKGetHGlobal*>(found);
    HGBL block = getter->GetHGlobal();
    EXPECT_EQ(getter->Release(), 0u);

    FaultyStream foreign;
    EXPECT_EQ(_XGetHGBLFromStream(&foreign, &block), E_FAIL);
    EXPECT_EQ(_XGblSize(block), 2000u);
    _XGblFree(block);
}

} // namespace
} // namespace crux::test
