// Which source forms are read as form text and which go to the binary reader.
#include "base/errors.h"
#include "core/run.h"
#include "form/form_file_text.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

// Checks how the first word of a file decides between form text and binary, first through
// IsFormText alone and then through ReadSourceDfm on real files. Text must arrive in both the
// conversion context and the window's source pane. Bytes that are not form text must end in the
// binary reader's error, worded for the user with the path of the file.
struct KindCase {
    const char* bytes;
    bool text;
};

class FormFileKind : public testing::TestWithParam<KindCase> {};

TEST_P(FormFileKind, IsDecidedByTheFirstWord) {
    EXPECT_EQ(IsFormText(GetParam().bytes), GetParam().text) << GetParam().bytes;
}

// The keyword may follow a byte order mark and any blank space, in any case, but it must be a
// whole word: "objectA" and "objects" do not count. A mark with nothing behind it is not text, and
// neither is a form that starts with "end".
INSTANTIATE_TEST_SUITE_P(
    Inherit, FormFileKind,
    testing::Values(KindCase{"object A: TA", true}, KindCase{"inherited A: TA", true},
                    KindCase{"inline A: TA", true}, KindCase{"OBJECT A: TA", true},
                    KindCase{"Inherited\tA: TA", true}, KindCase{"\xEF\xBB\xBFobject A: TA", true},
                    KindCase{"\xEF\xBB\xBF\r\n  \n\tinherited A: TA", true},
                    KindCase{"objectA: TA", false}, KindCase{"objects", false},
                    KindCase{"o", false}, KindCase{"\xFF\x0A\x00", false}, KindCase{"TPF0", false},
                    KindCase{"\xEF\xBB\xBF", false}, KindCase{"  end", false}));

// The bytes put into the file and the first line expected once it is loaded.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string firstLine;
};

class ReadSourceForm : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSourceForm, LoadsTheFormText) {
    test::TempDir dir;
    dir.Write("f.dfm", GetParam().bytes);
    ConversionContext ctx;
    test::RecordingWindow win;
    ReadSourceDfm(ctx, win, dir.File("f.dfm"));
    // Ends the test on an empty list, since the next line reads its first entry.
    ASSERT_GT(ctx.FConvert.DfmIn.Count(), 0u);
    EXPECT_EQ(ctx.FConvert.DfmIn[0], GetParam().firstLine);
    // The window must show exactly the lines that the conversion will work on.
    EXPECT_EQ(win.Panes[Pane::SrcDfm], ctx.FConvert.DfmIn);
}

// The byte order mark is gone from the first line, but blank lines in front are kept, so the last
// case expects an empty one.
INSTANTIATE_TEST_SUITE_P(
    Inherit, ReadSourceForm,
    testing::Values(
        ReadCase{"byte_order_mark", "\xEF\xBB\xBFobject A: TA\r\nend\r\n", "object A: TA"},
        ReadCase{"inherited", "inherited A: TA\r\n  Left = 1\r\nend\r\n", "inherited A: TA"},
        ReadCase{"blank_lines_first", "\r\n\r\n  inherited A: TA\r\nend\r\n", ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ReadSourceForm, OtherBytesStillGoToTheBinaryReader) {
    test::TempDir dir;
    // "objection" begins with the letters of a keyword without being one, so it has to fail just
    // like the other bytes.
    for (const std::string bytes : {"oops, no form", "objection\r\nend\r\n"}) {
        dir.Write("f.dfm", bytes);
        ConversionContext ctx;
        test::RecordingWindow win;
        try {
            ReadSourceDfm(ctx, win, dir.File("f.dfm"));
            // Reached only if nothing was thrown, which would otherwise let the test pass without
            // checking the message.
            ADD_FAILURE() << bytes;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), dir.File("f.dfm") + ": the form does not read: Invalid stream "
                                                    "format; nothing was converted");
        }
    }
}

} // namespace
} // namespace zv
