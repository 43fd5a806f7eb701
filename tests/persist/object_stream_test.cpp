/*
 * Checks the object stream from single values up to files on disk. Values are written through a
 * buffered stream into memory, compared with literal bytes and read back; another source, which
 * delivers a few bytes at a time, puts the refills under test. Extended reals are checked both in
 * the native format and through a portable codec. The file tests show that new content takes the
 * place of the old file at Close, and that a stream which fails or is given up leaves the old file
 * as it was.
 */
#include "persist/object_stream.h"
#include "harness/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "harness/full_disk.h"
#include "persist/collection.h"
#include "persist/extended_real.h"
#include "persist/file_name.h"
#include "stream_fixtures.h"

namespace tavlin::testing {
namespace {

namespace fs = std::filesystem;

class ObjectStreamTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterTestClasses(); }
};

struct EncodingCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and must create what they
  // write.
  void (*write)(TObjectStream&);
  TBytes expected;
};

TEST_F(ObjectStreamTest, PrimitiveEncodingsAreLittleEndian) {
  // The low byte comes first: 1067 is 0x042B, written 2B 04, and -100000000 is 0xFA0A1F00, written
  // 00 1F 0A FA. A zero-terminated string has a length word that leaves out the final zero. An
  // extended real has eight bytes of mantissa, then exponent and sign: for -2.5, which is -1.25 *
  // 2, these are 0xA0 on top and 0xC000, that is 16383 + 1 with the sign bit.
  const EncodingCase cases[] = {
      {"byte", [](TObjectStream& s) { s.WriteByte(0xAB); }, Bytes({0xAB})},
      {"bool", [](TObjectStream& s) { s.WriteBool(true); }, Bytes({0x01})},
      {"word", [](TObjectStream& s) { s.WriteWord(1067); }, Bytes({0x2B, 0x04})},
      {"negative int16", [](TObjectStream& s) { s.WriteInt16(-2); }, Bytes({0xFE, 0xFF})},
      {"int32", [](TObjectStream& s) { s.WriteInt32(-100000000); }, Bytes({0x00, 0x1F, 0x0A, 0xFA})},
      {"short string", [](TObjectStream& s) { s.WriteStr("ab"); }, Bytes({0x02, 'a', 'b'})},
      {"empty short string", [](TObjectStream& s) { s.WriteStr(""); }, Bytes({0x00})},
      {"zero-terminated", [](TObjectStream& s) { s.WritePChar("abc"); }, Bytes({0x03, 0x00, 'a', 'b', 'c', 0})},
      {"empty zero-terminated", [](TObjectStream& s) { s.WritePChar(""); }, Bytes({0x00, 0x00, 0x00})},
      {"nil object", [](TObjectStream& s) { s.Put(nullptr); }, Bytes({0x00, 0x00})},
      {"object",
       [](TObjectStream& s) {
         TTestItem item(7);
         s.Put(&item);
       },
       Bytes({0xE8, 0x03, 0x07, 0x00})},
      {"extended 1.0", [](TObjectStream& s) { s.WriteExtended(1.0); }, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {"extended -2.5", [](TObjectStream& s) { s.WriteExtended(-2.5); },
       Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
  };
  for (const EncodingCase& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST_F(ObjectStreamTest, NilAndObjectsReadBack) {
  // Two records in a row: the ID 0 for nil, with nothing after it, then ID 1000 with key 0x2A
  // (42). The second is found only if nil takes up exactly two bytes.
  auto stream = Reader(Bytes({0x00, 0x00, 0xE8, 0x03, 0x2A, 0x00}));
  EXPECT_EQ(stream->Get(), nullptr);
  auto item = stream->Get<TTestItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Key, 42);
}

TEST_F(ObjectStreamTest, ExtendedRealsRoundTrip) {
  using Limits = std::numeric_limits<long double>;
  const long double values[] = {0.0L,
                                -0.0L,
                                1.0L,
                                -2.5L,
                                3.14159265358979323846L,
                                1.0L / 3,
                                1e300L,
                                -1e-300L,
                                1e4000L,
                                -1e-4000L,
                                Limits::max(),
                                Limits::min(),
                                Limits::denorm_min(),
                                Limits::infinity(),
                                -Limits::infinity()};
  for (long double v : values) {
    TBytes bytes = Written([v](TObjectStream& s) { s.WriteExtended(v); });
    ASSERT_EQ(bytes.size(), 10u);
    long double back = Reader(bytes)->ReadExtended();
    EXPECT_EQ(back, v) << static_cast<double>(v);
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << static_cast<double>(v);
  }
  // A NaN is unequal even to itself and cannot go through the loop above.
  TBytes nan = Written([](TObjectStream& s) { s.WriteExtended(std::nanl("")); });
  EXPECT_TRUE(std::isnan(Reader(nan)->ReadExtended()));
}

// Stored extended reals, and the numbers they are; a NaN where none.
struct TStoredExtended {
  const char* Name;
  TBytes Stored;
  // Empty where there is no number to compare with; the read test then checks just the bytes
  // written back.
  std::optional<long double> Value;
  bool Canonical = true;  // an encoding that arithmetic gives too
};

// In the row for 1/3 the last two bytes give the exponent 0x3FFD, 16381 - 16383 = -2, and the
// mantissa stands for 1.333..., so the value is 1.333... / 4. The leading one is stored: it is the
// top bit of the eighth byte, set in normal numbers and clear in denormals, whose largest thus has
// 0x7F there.
const TStoredExtended StoredExtendeds[] = {
    {"1/3", Bytes({0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F}), 1.0L / 3},
    {"0.1", Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1L},
    {"1e4000", Bytes({0x61, 0x8C, 0x55, 0xFE, 0x23, 0x83, 0xBA, 0xD1, 0xE6, 0x73}), 1e4000L},
    {"largest", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}),
     std::numeric_limits<long double>::max()},
    {"smallest normal", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}), std::numeric_limits<long double>::min()},
    {"largest denormal", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}),
     std::numeric_limits<long double>::min() - std::numeric_limits<long double>::denorm_min()},
    {"smallest denormal", Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}),
     std::numeric_limits<long double>::denorm_min()},
    {"-0", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}), -0.0L},
    {"infinity", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}), std::numeric_limits<long double>::infinity()},
    {"-infinity", Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}), -std::numeric_limits<long double>::infinity()},
    {"quiet NaN with a payload", Bytes({0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F}), std::nullopt, false},
    {"negative signalling NaN", Bytes({0x01, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}), std::nullopt, false},
    // Encodings that the x87 unit loads and stores but computes nothing with.
    {"pseudo-denormal", Bytes({0x01, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00}), std::nullopt, false},
    {"unnormal", Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F}), std::nullopt, false},
    {"pseudo-infinity", Bytes({0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F}), std::nullopt, false},
};

TExtendedBytes Ten(const TBytes& bytes) {
  // Filled with zeros first, so that fewer than ten bytes leave no undefined rest; beyond ten, the
  // input is cut.
  TExtendedBytes ten{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), ten.size()), ten.begin());
  return ten;
}

TEST_F(ObjectStreamTest, StoredExtendedRealsSaveBackBitForBit) {
  for (const TStoredExtended& row : StoredExtendeds) {
    // The value passes through a long double and back, so loading, copying and storing must not
    // disturb a bit, not even the payload of a NaN.
    const long double value = Reader(row.Stored)->ReadExtended();
    if (row.Value) {
      EXPECT_EQ(value, *row.Value) << row.Name;
      EXPECT_EQ(std::signbit(value), std::signbit(*row.Value)) << row.Name;
    }
    if (!NativeExtended && !row.Canonical) continue;  // the portable codec keeps values only
    EXPECT_EQ(Written([&](TObjectStream& s) { s.WriteExtended(value); }), row.Stored) << row.Name;
  }
}

// What a machine whose long double is another format reads and writes.
TEST_F(ObjectStreamTest, ThePortableCodecGivesTheValuesOfTheNativeOne) {
  if (!NativeExtended) GTEST_SKIP() << "long double is not the stored format here";
  for (const TStoredExtended& row : StoredExtendeds) {
    const long double native = ExtendedFromBytes(Ten(row.Stored));
    const long double portable = DecodeExtended<long double>(Ten(row.Stored));
    EXPECT_EQ(std::isnan(portable), std::isnan(native)) << row.Name;
    // Two NaNs never compare equal, so for them the agreement of isnan above is the whole check.
    if (std::isnan(native)) continue;
    EXPECT_EQ(portable, native) << row.Name;
    EXPECT_EQ(std::signbit(portable), std::signbit(native)) << row.Name;
    if (row.Canonical) {
      EXPECT_EQ(EncodeExtended(portable), ExtendedToBytes(native)) << row.Name;
    }
  }
  // A NaN is written as the quiet NaN of its sign.
  const TExtendedBytes negativeNaN{0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
  EXPECT_EQ(EncodeExtended(-std::numeric_limits<long double>::quiet_NaN()), negativeNaN);
}

TEST_F(ObjectStreamTest, WhereLongDoubleIsADoubleTheCodecGivesTheNearestOne) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  // The 64-bit mantissas of 1/3 and 0.1 must be rounded to the 53 bits of a double. A double ends
  // near 1.8e308, so 1e4000 becomes infinity with its sign kept, and 1e-4000 becomes zero.
  const struct {
    TBytes Stored;
    double Value;
  } rows[] = {
      {Bytes({0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F}), 1.0 / 3},
      {Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1},
      {Bytes({0x61, 0x8C, 0x55, 0xFE, 0x23, 0x83, 0xBA, 0xD1, 0xE6, 0x73}), Inf},   // 1e4000
      {Bytes({0x61, 0x8C, 0x55, 0xFE, 0x23, 0x83, 0xBA, 0xD1, 0xE6, 0xF3}), -Inf},  // -1e4000
      {Bytes({0xC0, 0x05, 0x38, 0x4F, 0x86, 0x73, 0x3D, 0x9C, 0x17, 0x0C}), 0.0},   // 1e-4000
  };
  for (const auto& row : rows) EXPECT_EQ(DecodeExtended<double>(Ten(row.Stored)), row.Value) << row.Value;
  // Every double is an extended real: it goes and comes back exactly.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -2.5,
                           0.1,
                           1e300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           1e-310,
                           Inf,
                           -Inf};
  for (double v : values) {
    const TExtendedBytes bytes = EncodeExtended(v);
    EXPECT_EQ(bytes, ExtendedToBytes(v)) << v;
    // Comparing the bits tells -0.0 from 0.0, which == would not.
    EXPECT_EQ(std::bit_cast<uint64_t>(DecodeExtended<double>(bytes)), std::bit_cast<uint64_t>(v)) << v;
  }
}

TEST_F(ObjectStreamTest, ReadPCharEndsAtTheFirstZeroWhateverTheStoredTerminator) {
  // Length 3, "abc", a terminator that is not zero, then a word.
  auto stream = Reader(Bytes({0x03, 0x00, 'a', 'b', 'c', 'X', 0x34, 0x12}));
  // The length fixes how much is consumed: three characters and one more byte, whatever it holds.
  // If the reader looked for a zero instead, it would run on into the word 0x1234 that follows.
  EXPECT_EQ(stream->ReadPChar(), "abc");
  EXPECT_EQ(stream->ReadWord(), 0x1234);

  // The length 3 covers 'a', 0 and 'c', but the text ends before the zero.
  auto embedded = Reader(Bytes({0x03, 0x00, 'a', 0, 'c', 0}));
  EXPECT_EQ(embedded->ReadPChar(), "a");
}

TEST_F(ObjectStreamTest, ZeroTerminatedStringsAreLimitedTo65534Characters) {
  std::string longest(65534, 'x');
  TBytes bytes = Written([&](TObjectStream& s) { s.WritePChar(longest); });
  // A length word, the characters and the final zero: 65537 bytes.
  EXPECT_EQ(bytes.size(), 2u + 65534u + 1u);
  EXPECT_EQ(Reader(bytes)->ReadPChar(), longest);

  std::string tooLong(65535, 'x');
  auto memory = std::make_unique<TMemoryStream>();
  // The stream takes over the memory stream, so this pointer is for looking only and is good while
  // the stream lives.
  TMemoryStream* sink = memory.get();
  TObjectStream stream(std::move(memory), TObjectStream::WriteMode);
  EXPECT_THROW(stream.WritePChar(tooLong), Exception);
  // Output waits in a buffer, so the sink proves something only after Close. Empty then means that
  // the length is checked before the first byte is written.
  stream.Close();
  EXPECT_TRUE(sink->Bytes().empty());
}

TEST_F(ObjectStreamTest, ShortStringsLongerThan255AreRefused) {
  auto stream = TObjectStream(std::make_unique<TMemoryStream>(), TObjectStream::WriteMode);
  EXPECT_THROW(stream.WriteStr(std::string(256, 'x')), Exception);
  EXPECT_NO_THROW(stream.WriteStr(std::string(255, 'x')));
}

TEST_F(ObjectStreamTest, ReadingExactlyToTheEndWorksAndOneMoreByteFails) {
  auto stream = Reader(Bytes({1, 2, 3, 4}));
  uint8_t buffer[4];
  EXPECT_EQ(stream->Read(buffer, 4), 4);
  // Asking for nothing at the end of the data is no error; the failure comes with the first byte
  // that is missing.
  EXPECT_EQ(stream->Read(buffer, 0), 0);
  try {
    stream->ReadByte();
    FAIL() << "no error";
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "File error: Read past end of file");
  }
}

// Delivers at most `Chunk` bytes per read and counts what was written.
class TChunkedStream : public TByteStream {
public:
  TChunkedStream(TBytes data, std::size_t chunk) : Data(std::move(data)), Chunk(chunk) {}
  std::size_t Read(void* buffer, std::size_t n) override {
    // The smallest of the request, the chunk and what is left. At the end this is 0, and Pos never
    // passes the size, so the subtraction cannot wrap.
    std::size_t got = std::min({n, Chunk, Data.size() - Pos});
    std::memcpy(buffer, Data.data() + Pos, got);
    Pos += got;
    return got;
  }
  void Write(const void*, std::size_t n) override { Written += n; }
  TBytes Data;
  std::size_t Chunk;
  std::size_t Pos = 0;
  std::size_t Written = 0;
};

TEST_F(ObjectStreamTest, ShortRefillsAreAcceptedAcrossTheBufferBoundary) {
  TBytes data(10000);
  // The pattern repeats every 256 bytes, and 1000 is no multiple of that, so a chunk lost or read
  // twice would show in the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  TObjectStream stream(std::make_unique<TChunkedStream>(data, 1000), TObjectStream::ReadMode);
  TBytes back(data.size());
  // One byte less than the buffer of 4096, so the next read starts just before the boundary and
  // needs many refills.
  stream.Read(back.data(), 4095);
  stream.Read(back.data() + 4095, static_cast<int>(data.size()) - 4095);
  EXPECT_EQ(back, data);
}

// Fields read in one piece give what reading them one by one gives, also
// where they straddle a refill from a source that delivers little at a time,
// and a run that the data cuts short is read past its end.
TEST_F(ObjectStreamTest, FieldsInOnePieceReadAsOneByOneAcrossRefills) {
  TBytes data(5000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13 + 5);
  for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    // A run of 7 bytes from 4090 or 4095 crosses offset 4096. From 4992 it ends at 4999 and leaves
    // one of the 5000 bytes for the last ReadByte.
    for (int skip : {0, 4090, 4095, 4992}) {
      SCOPED_TRACE(std::to_string(chunk) + " " + std::to_string(skip));
      TObjectStream one(std::make_unique<TChunkedStream>(data, chunk), TObjectStream::ReadMode);
      TObjectStream piece(std::make_unique<TChunkedStream>(data, chunk), TObjectStream::ReadMode);
      TBytes skipped(static_cast<std::size_t>(skip));
      one.Read(skipped.data(), skip);
      piece.Read(skipped.data(), skip);
      const int32_t a = one.ReadInt32();
      const uint8_t b = one.ReadByte();
      const int16_t c = one.ReadInt16();
      // The size is the sum of the fields taken below, 4 + 1 + 2. They must be taken in the order
      // and with the types in which they are stored.
      TObjectStream::TFields fields = piece.Fields(7);
      EXPECT_EQ(fields.Next<int32_t>(), a);
      EXPECT_EQ(fields.Next<uint8_t>(), b);
      EXPECT_EQ(fields.Next<int16_t>(), c);
      EXPECT_EQ(piece.ReadByte(), one.ReadByte()) << "the next byte follows the run";
    }
  }
  // Six bytes arrive as 4 and 2. The request for 7 fails as a whole, before a field is taken.
  TObjectStream cut(std::make_unique<TChunkedStream>(TBytes{1, 2, 3, 4, 5, 6}, 4), TObjectStream::ReadMode);
  try {
    cut.Fields(7);
    FAIL() << "no error";
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "File error: Read past end of file");
  }
}

TEST_F(ObjectStreamTest, AFullBufferReachesTheSourceOnlyWithTheNextByteOrAtFlush) {
  auto chunked = std::make_unique<TChunkedStream>(TBytes{}, 0);
  TChunkedStream* sink = chunked.get();
  TObjectStream stream(std::move(chunked), TObjectStream::WriteMode);
  TBytes block(TObjectStream::BufferSize, 0x55);
  stream.Write(block.data(), TObjectStream::BufferSize);
  // The buffer is exactly full, and still nothing is passed on. The next byte finds no room and
  // pushes out the 4096 bytes; Close sends the byte left over, which makes 4097.
  EXPECT_EQ(sink->Written, 0u);
  stream.WriteByte(1);
  EXPECT_EQ(sink->Written, 4096u);
  stream.Close();
  EXPECT_EQ(sink->Written, 4097u);
}

TEST_F(ObjectStreamTest, RegistrationErrors) {
  TUnregisteredItem unregistered;
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TObjectStream writer(std::move(memory), TObjectStream::WriteMode);
  try {
    writer.Put(&unregistered);
    FAIL() << "an unregistered subclass was written";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TObjectStream.Put registration error");
  }
  writer.Close();
  // Nothing reached the sink, so the class is looked up before its ID is written. A stray ID would
  // spoil the records after it.
  EXPECT_TRUE(sink->Bytes().empty());

  try {
    Reader(Bytes({0x01, 0x00}))->Get();
    FAIL() << "an unregistered ID was read";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TObjectStream.Get registration error");
  }
}

TEST_F(ObjectStreamTest, TypedGetRefusesAnObjectOfAnotherClass) {
  // A file name (1102) where a test item is expected.
  TBytes bytes = Bytes({0x4E, 0x04, 0x02, '/', 'a', 0x00});
  try {
    Reader(bytes)->Get<TTestItem>();
    FAIL() << "wrong class accepted";
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "TObjectStream.Get - Found TFileNameObj where TTestItem was expected");
  }
  // Nil has no class to be wrong, so the typed Get lets it through. GetRequired is the call for
  // places where an object must be present.
  EXPECT_EQ(Reader(Bytes({0, 0}))->Get<TTestItem>(), nullptr);
  EXPECT_THROW(Reader(Bytes({0, 0}))->GetRequired<TTestItem>(), ObjStrError);
}

TEST_F(ObjectStreamTest, DeeplyNestedObjectsAreAFileErrorNotAStackOverflow) {
  TBytes bytes;
  // The single item of each collection is the next record, so this makes 100000 levels. The data
  // would run out at the end, but a reader that nests its calls could exhaust the stack long
  // before, so the depth itself has to be limited.
  for (int i = 0; i < 100000; ++i) bytes.insert(bytes.end(), {0x4C, 0x04, 0x01, 0x00});  // a collection of one
  EXPECT_THROW(Reader(bytes)->Get(), ObjStrError);

  TBytes shallow;
  // Fifty levels with a nil in the innermost must still load, which keeps the limit from being set
  // too low.
  for (int i = 0; i < 50; ++i) shallow.insert(shallow.end(), {0x4C, 0x04, 0x01, 0x00});
  shallow.insert(shallow.end(), {0x00, 0x00});
  EXPECT_NE(Reader(shallow)->Get<TCollection>(), nullptr);
}

TEST_F(ObjectStreamTest, StrNewSizeCopiesAndReserves) {
  std::string s = StrNewSize("abc", 100);
  EXPECT_EQ(s, "abc");
  // The second argument is room beyond the text: 3 + 100 = 103. A null pointer counts as an empty
  // text.
  EXPECT_GE(s.capacity(), 103u);
  EXPECT_EQ(StrNewSize(nullptr, 5), "");
}

TEST_F(ObjectStreamTest, ExportStreamWritesPlainCharacters) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TExportStream out(std::move(memory));
  out.WriteText("{\\rtf1");
  out.WriteShortText(" x");
  // The count decides how much is written, so the "!" is left out. None of the three calls adds a
  // length or a final zero.
  out.WriteChars("}!", 1);
  out.Close();
  EXPECT_EQ(sink->Bytes(), Bytes("{\\rtf1 x}"));
}

class FileStreamTest : public ObjectStreamTest {
protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the registration of the test classes has to be
    // called for here.
    ObjectStreamTest::SetUp();
    Folder = test::FreshTestFolder("tavlin-stream-");
  }
  void TearDown() override { fs::remove_all(Folder); }

  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts whatever is in the folder, so that a temporary file left behind shows up beside the
  // target.
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()));
  }

  fs::path Folder;
};

TEST_F(FileStreamTest, AClosedStreamReplacesTheFile) {
  fs::path target = Folder / "a.equ";
  std::ofstream(target) << "old";
  // Set to other than the usual rights, so that the last check can tell whether the replacing file
  // takes over those of the old one.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    TObjectStream out(std::make_unique<TFileStream>(target, TFileStream::TMode::Create), TObjectStream::WriteMode);
    out.WriteStr("new");
    // Close is what puts the new content in place; the test below leaves it out and keeps the old
    // file.
    out.Close();
  }
  // The first character is the length byte 3 of the short string. The hex escape ends there
  // because 'n' is no hex digit.
  EXPECT_EQ(Contents(target), "\x03new");
  EXPECT_EQ(EntriesInFolder(), 1u);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileStreamTest, AnAbandonedStreamLeavesTheOldFileIntact) {
  fs::path target = Folder / "a.equ";
  std::ofstream(target) << "old";
  try {
    TObjectStream out(std::make_unique<TFileStream>(target, TFileStream::TMode::Create), TObjectStream::WriteMode);
    // More than the 4096 bytes of the buffer, so part of the data has already gone to the file
    // stream when the exception comes.
    TBytes half(10000, 0x11);
    out.Write(half.data(), static_cast<int>(half.size()));
    // Unwinding destroys the stream without a Close, and that must drop the new content along with
    // its file.
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(FileStreamTest, AFailedWriteRaisesAndLeavesTheOldFile) {
  fs::path target = Folder / "b.equ";
  std::ofstream(target) << "old";
  bool raised = false;
  try {
    // Declared before the stream, so it is destroyed after it and the limit still holds while the
    // failed stream cleans up.
    const TFullDisk full(1000);
    TObjectStream out(std::make_unique<TFileStream>(target, TFileStream::TMode::Create), TObjectStream::WriteMode);
    // Larger than the buffer, so the error may come from Write or from Close; both are inside the
    // try block.
    TBytes data(20000, 0x22);
    out.Write(data.data(), static_cast<int>(data.size()));
    out.Close();
  } catch (const Exception& e) {
    raised = true;
    EXPECT_NE(std::string(e.what()).find("File error: Cannot write"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(FileStreamTest, OnlyRegularFilesAreOpenedForReading) {
  fs::path fifo = Folder / "pipe.equ";
  // With no writer at the other end, an ordinary open for reading would wait forever, so a missing
  // check would hang the test and not just fail it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(TFileStream(fifo, TFileStream::TMode::Read), Exception);
  EXPECT_THROW(TFileStream(Folder, TFileStream::TMode::Read), Exception);
  EXPECT_THROW(TFileStream(Folder / "missing.equ", TFileStream::TMode::Read), Exception);
}

}  // namespace
}  // namespace tavlin::testing
