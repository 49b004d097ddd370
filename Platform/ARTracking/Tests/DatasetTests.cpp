// The dataset's two files: what the writer writes reads back, and what is not ours is refused.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace ark
{
namespace
{
// The accepted text mixes the forms a hand-written description may take: a declaration, a comment,
// both kinds of quotes, an entity, attributes in either order, an exponent, an element with a
// separate closing tag and an unknown element beside Tracking.
TEST(DatasetDescription, ReadsTargetsAndRefusesWhatIsNotOurs)
{
    std::vector<TargetDescription> targets;
    std::string error;
    ASSERT_TRUE(ParseDatasetDescription(
        "<?xml version=\"1.0\"?>\n<!-- two posters -->\n<ArDataset version='1'><Tracking>"
        "<ImageTarget name=\"A &amp; B\" size=\"0.2 0.15\"/><ImageTarget size=\"1e-1 3\" name=\"C\"></ImageTarget>"
        "</Tracking><Extras/></ArDataset>\n",
        targets, error))
        << error;
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].name, "A & B");
    EXPECT_FLOAT_EQ(targets[0].width, 0.2f);
    EXPECT_FLOAT_EQ(targets[0].height, 0.15f);
    EXPECT_EQ(targets[1].name, "C");
    EXPECT_FLOAT_EQ(targets[1].width, 0.1f);

    // Each row pairs a text with a fragment of the expected reason, so the rest of the message can
    // change freely. Two sizes probe the limits of float: 1e-46 rounds to zero, while 1e-40 is
    // still above zero but subnormal, and both are refused.
    const struct
    {
        const char* xml;
        const char* reason;
    } refused[] = {
        {"", "an element expected"},
        {"<Other version=\"1\"/>", "not 'ArDataset'"},
        {"<ArDataset version=\"2\"/>", "version 1 expected"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget size=\"1 1\"/></Tracking></ArDataset>", "needs a name"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"-1 1\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"nan 1\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1 1e-46\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1e-40 1\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1 1 1\"/></Tracking></ArDataset>", "size of two"},
        {"<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1 1\"/><ImageTarget name=\"A\" size=\"1 1\"/></Tracking></ArDataset>", "twice"},
        {"<ArDataset version=\"1\"><Tracking><Cylinder name=\"A\"/></Tracking></ArDataset>", "unknown trackable"},
        {"<ArDataset version=\"1\"><Tracking></ArDataset>", "closed by"},
        {"<ArDataset version=\"1\"><Tracking>", "not closed"},
        {"<ArDataset version=\"1\" version=\"1\"/>", "given twice"},
        {"<ArDataset version=\"&bogus;\"/>", "unknown entity"},
        {"<ArDataset version=\"1\">text</ArDataset>", "text inside"},
        {"<ArDataset version=\"1\"/><Second/>", "after the root"},
    };
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.xml);
        // Starts with one target in the list, so the check for an empty list proves that a refused
        // parse clears it.
        targets.assign(1, {});
        EXPECT_FALSE(ParseDatasetDescription(entry.xml, targets, error));
        EXPECT_NE(error.find(entry.reason), std::string::npos) << error;
        EXPECT_TRUE(targets.empty());
    }

    // None of the 40 elements is closed, yet the expected reason is the depth: the limit has to
    // act before the end of the text is reached.
    std::string deep = "<ArDataset version=\"1\">";
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    EXPECT_FALSE(ParseDatasetDescription(deep, targets, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(DatasetFiles, SaveAndLoadKeepImagesFeaturesAndSizes)
{
    Dataset dataset;
    // The angle brackets in the name make the writer escape it, and the reader must undo that to
    // match.
    dataset.targets.push_back(MakeDatasetTarget({"Front <1>", 0.2f, 0.15f}, MakeTargetImage(1, 320, 240)));
    dataset.targets.push_back(MakeDatasetTarget({"Back", 0.1f, 0.1f}, MakeTargetImage(2, 200, 200)));
    // Makes sure there are features to compare; the calls to back() below need key point lists
    // that are not empty.
    ASSERT_GT(dataset.targets[0].keypoints.size(), 100u);

    const TemporaryFolder temporary("ark-dataset");
    const std::filesystem::path folder = temporary.Path();
    const std::string path = (folder / "Posters.xml").string();
    std::string error;
    ASSERT_TRUE(SaveDataset(path, dataset, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / "Posters.dat"));

    Dataset loaded;
    ASSERT_TRUE(LoadDataset(path, loaded, error)) << error;
    ASSERT_EQ(loaded.targets.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const DatasetTarget& a = dataset.targets[i];
        const DatasetTarget& b = loaded.targets[i];
        EXPECT_EQ(b.description.name, a.description.name);
        // Compared exactly, not within a tolerance: 0.2f must come back from the text as the same
        // float, so the writer has to give enough digits.
        EXPECT_EQ(b.description.width, a.description.width);
        EXPECT_EQ(b.description.height, a.description.height);
        // NORM_INF is the largest difference of any pixel, so zero means the images are identical.
        EXPECT_EQ(cv::norm(a.image, b.image, cv::NORM_INF), 0.0);
        ASSERT_EQ(b.keypoints.size(), a.keypoints.size());
        // The last key point is the one that would be off if any record before it were read with
        // the wrong length.
        EXPECT_EQ(b.keypoints.back().pt, a.keypoints.back().pt);
        EXPECT_EQ(b.keypoints.back().octave, a.keypoints.back().octave);
        EXPECT_EQ(cv::norm(a.descriptors, b.descriptors, cv::NORM_INF), 0.0);
    }

    // A described target without data refuses the whole dataset.
    std::vector<TargetDescription> descriptions = {dataset.targets[0].description, {"Missing", 1, 1}};
    // Only the description is rewritten. The data file still holds 'Front <1>' and 'Back', so the
    // first target is matched and 'Missing' is the one without data.
    std::string xml = WriteDatasetDescription(descriptions);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(xml.data(), 1, xml.size(), file);
    std::fclose(file);
    EXPECT_FALSE(LoadDataset(path, loaded, error));
    EXPECT_NE(error.find("'Missing' has no data"), std::string::npos) << error;
    // The list held two targets from the load that succeeded, so the failed load must have emptied
    // it.
    EXPECT_TRUE(loaded.targets.empty());

    EXPECT_FALSE(LoadDataset((folder / "None.xml").string(), loaded, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(DatasetData, CutOrCorruptFilesAreRefusedBeforeAnythingIsAllocated)
{
    std::vector<DatasetTarget> targets = {MakeDatasetTarget({"A", 1, 1}, MakeTargetImage(4, 128, 96))};
    // An image of 128 x 96 keeps the file small while giving the patches below known offsets.
    const std::vector<uint8_t> bytes = WriteDatasetData(targets);
    std::vector<DatasetTarget> read;
    std::string error;
    ASSERT_TRUE(ParseDatasetData(bytes.data(), bytes.size(), read, error)) << error;

    // Every cut of the file is refused.
    for (size_t cut : {size_t(0), size_t(3), size_t(11), size_t(20), bytes.size() / 2, bytes.size() - 1})
    {
        // Cut at 3 the file ends inside the magic, at 11 one byte before the end of the count, and
        // at 20 one byte before the end of the width, which fills bytes 17 to 20. The later cuts
        // fall in the body and on the very last byte.
        EXPECT_FALSE(ParseDatasetData(bytes.data(), cut, read, error)) << cut;
        EXPECT_TRUE(read.empty());
    }
    // Overwrites four bytes of a copy, lowest byte first: 5000 is 0x1388 and is stored as 88 13 00
    // 00. The original bytes stay intact for the other rows.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> copy = bytes;
        for (int i = 0; i < 4; ++i)
            copy[offset + size_t(i)] = uint8_t(value >> (8 * i));
        return copy;
    };
    // Layout: magic, version, count, name length, name "A", width, height, pixels, key point count.
    const size_t widthOffset = 4 + 4 + 4 + 4 + 1;
    // The 8 bytes are the width and the height, and the pixels take one byte each: 17 + 8 + 12288
    // = 12313.
    const size_t keypointCountOffset = widthOffset + 8 + 128 * 96;
    // Rows come in pairs round a limit. A width of 5000 breaks the range, while 4096 is within it
    // but claims 4096 x 96 pixels, more than the file has. Likewise 20001 key points are too many,
    // and 20000 are allowed but not present. Adding 4 to the count's offset reaches the first key
    // point's x.
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* reason;
    } refused[] = {
        {patched(4, 2), "version 1"},
        {patched(8, 65), "at most 64 targets"},
        {patched(12, 0), "name of 1 to 64"},
        {patched(widthOffset, 5000), "1 to 4096 pixels"},
        {patched(widthOffset, 4096), "ends inside the image"},
        {patched(keypointCountOffset, 20001), "at most 20000"},
        {patched(keypointCountOffset, 20000), "ends inside the key points"},
        {patched(keypointCountOffset + 4, 0x7fc00000), "not finite"},   // x = NaN
        {patched(keypointCountOffset + 4, 0x45000000), "outside its image"}, // x = 2048
    };
    for (const auto& entry : refused)
    {
        SCOPED_TRACE(entry.reason);
        EXPECT_FALSE(ParseDatasetData(entry.bytes.data(), entry.bytes.size(), read, error));
        EXPECT_NE(error.find(entry.reason), std::string::npos) << error;
    }
    // One surplus byte is enough to be refused, so the data must end exactly where its last target
    // does.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ParseDatasetData(longer.data(), longer.size(), read, error));
    EXPECT_NE(error.find("bytes after"), std::string::npos);
}

// Each frame is matched against every key point of a dataset: their number over all targets is
// bounded, not only each target's.
TEST(DatasetData, TheKeyPointsOfAllTargetsTogetherAreBounded)
{
    // 15000 key points stay below the limit of 20000 for one target, so only the total can cause a
    // refusal: two targets make 30000 and pass, three make 45000 against a bound of 40000.
    auto target = [](const char* name) {
        DatasetTarget made = MakeDatasetTarget({name, 1, 1}, MakeTargetImage(1, 128, 96));
        // Key points and descriptors are replaced together to keep one descriptor row per key
        // point. The point (10, 20) lies inside the 128 x 96 image, so the check on positions does
        // not refuse the file first.
        made.keypoints.assign(15000, cv::KeyPoint(cv::Point2f(10.0f, 20.0f), 7.0f));
        made.descriptors = cv::Mat(15000, 32, CV_8U, cv::Scalar(3));
        return made;
    };
    std::vector<DatasetTarget> read;
    std::string error;
    const std::vector<uint8_t> two = WriteDatasetData({target("A"), target("B")});
    EXPECT_TRUE(ParseDatasetData(two.data(), two.size(), read, error)) << error;
    EXPECT_EQ(read.size(), 2u);
    const std::vector<uint8_t> three = WriteDatasetData({target("A"), target("B"), target("C")});
    EXPECT_FALSE(ParseDatasetData(three.data(), three.size(), read, error));
    EXPECT_NE(error.find("at most 40000 key points over all targets"), std::string::npos) << error;
    EXPECT_TRUE(read.empty());
}

// One element with many attributes: each name is checked against those before it in one step, so
// the parse grows as the attributes do, and a name given twice is still refused.
TEST(DatasetDescription, AttributesCostTheSameEachHoweverManyAnElementHas)
{
    // Puts the given name after all the numbered extras, so a repeated name is met when the
    // element already has count + 2 attributes. The extras are unknown to the format and are
    // accepted.
    auto withAttributes = [](int count, const char* last) {
        std::string xml = "<ArDataset version=\"1\"><Tracking><ImageTarget name=\"A\" size=\"1 1\"";
        for (int i = 0; i < count; ++i)
            xml += " extra" + std::to_string(i) + "=\"\"";
        return xml + " " + last + "=\"\"/></Tracking></ArDataset>";
    };
    std::vector<TargetDescription> targets;
    std::string error;
    // The step counter keeps running between parses, so the cost of one parse is the difference
    // across the call. The name 'closing' matches no other attribute, so these parses succeed.
    auto stepsFor = [&](int count) {
        const uint64_t before = GetDatasetDescriptionStepCount();
        EXPECT_TRUE(ParseDatasetDescription(withAttributes(count, "closing"), targets, error)) << error;
        EXPECT_EQ(targets.size(), 1u);
        return GetDatasetDescriptionStepCount() - before;
    };
    for (int count : {1000, 4000})
    {
        const uint64_t steps = stepsFor(count), stepsAtTwice = stepsFor(2 * count);
        // Counting steps instead of time keeps the result independent of the machine. Twice the
        // attributes may cost up to 2.5 times the steps plus 16: from 10000 steps the bound is
        // 25016, while comparing each name with all earlier ones would come near 40000.
        EXPECT_LE(stepsAtTwice, 5 * steps / 2 + 16) << count << " attributes: " << steps << " steps, " << 2 * count
                                                    << " attributes: " << stepsAtTwice;
    }
    // The repeats cover a name the format uses, the first extra and the last one, so a duplicate
    // is found wherever its first use stands.
    for (const char* repeated : {"name", "extra0", "extra1999"})
    {
        SCOPED_TRACE(repeated);
        EXPECT_FALSE(ParseDatasetDescription(withAttributes(2000, repeated), targets, error));
        EXPECT_NE(error.find(std::string("attribute '") + repeated + "' given twice"), std::string::npos) << error;
    }
}

// A folder where either file should be: the dataset is refused as unreadable, saying so.
TEST(DatasetFiles, AFolderForEitherFileIsSaidAsSuch)
{
    const TemporaryFolder temporary("ark-dataset-folder");
    const std::filesystem::path folder = temporary.Path();
    const std::string path = (folder / "Posters.xml").string();
    Dataset dataset;
    dataset.targets.push_back(MakeDatasetTarget({"Poster", 0.2f, 0.15f}, MakeTargetImage(1, 160, 120)));
    // The first turn replaces the description and the second the data file. In the second the
    // description can still be read, so the error has to come from opening the data.
    for (const std::string& replaced : {path, DatasetDataPath(path)})
    {
        SCOPED_TRACE(replaced);
        std::string error;
        ASSERT_TRUE(SaveDataset(path, dataset, error)) << error;
        // The file has to go first, since a folder cannot be created under a name that is taken.
        std::filesystem::remove(replaced);
        std::filesystem::create_directory(replaced);
        Dataset loaded;
        EXPECT_FALSE(LoadDataset(path, loaded, error));
        // The whole message is compared, so it must name the file that was replaced and not merely
        // the dataset.
        EXPECT_EQ(error, "dataset: cannot read '" + replaced + "' (it is a folder)");
        EXPECT_TRUE(loaded.targets.empty());
        // Removes the empty folder so that the next turn's SaveDataset can write a file under that
        // name again.
        std::filesystem::remove(replaced);
    }
}
} // namespace
} // namespace ark
