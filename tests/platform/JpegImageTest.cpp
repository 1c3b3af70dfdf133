/*
 * Checks loadJpeg: it decodes colour and grey JPEGs written by Qt, and gives a null image for
 * empty, non-JPEG, truncated or absent files. It also refuses files whose header declares more
 * than 64 million pixels; jpegDeclaring makes such files in a few hundred bytes.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/JpegImage.h"
#include "support/HugePictures.h"

namespace {

// JPEG is lossy, so each channel only has to lie within 24 of the expected value.
bool near(QRgb pixel, QColor expected)
{
    const int tolerance = 24;
    return std::abs(qRed(pixel) - expected.red()) < tolerance && std::abs(qGreen(pixel) - expected.green()) < tolerance
        && std::abs(qBlue(pixel) - expected.blue()) < tolerance;
}

class JpegImageTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // A 16 x 8 picture, left half one colour and right half another, written
    // by Qt's own JPEG writer.
    QString makeJpeg(const char* name, QImage::Format format, QColor left, QColor right) const
    {
        QImage image(16, 8, format);
        // Each side is sampled at x 2 and x 13, away from the edge at x 8, where compression blurs
        // the two colours together.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixelColor(x, y, x < 8 ? left : right);
        const QString path = file(name);
        // Quality 100 keeps the decoded colours close to the ones drawn.
        EXPECT_TRUE(image.save(path, "JPG", 100));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(JpegImageTest, DecodesColourAndGreyPictures)
{
    // The Chinese file name checks that a non-ASCII path is opened.
    const QImage colour = loadJpeg(makeJpeg("流程图.jpg", QImage::Format_RGB32, Qt::red, Qt::blue));
    ASSERT_EQ(colour.size(), QSize(16, 8));
    EXPECT_TRUE(near(colour.pixel(2, 4), Qt::red));
    EXPECT_TRUE(near(colour.pixel(13, 4), Qt::blue));

    const QColor dark(60, 60, 60), light(200, 200, 200);
    const QImage grey = loadJpeg(makeJpeg("grey.jpeg", QImage::Format_Grayscale8, dark, light));
    ASSERT_EQ(grey.size(), QSize(16, 8));
    EXPECT_TRUE(near(grey.pixel(2, 4), dark));
    EXPECT_TRUE(near(grey.pixel(13, 4), light));
}

TEST_F(JpegImageTest, UnreadableFilesGiveAnEmptyImage)
{
    QFile whole(makeJpeg("whole.jpg", QImage::Format_RGB32, Qt::red, Qt::blue));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();

    // The cut file keeps only the first 20 bytes of a valid JPEG.
    const std::pair<const char*, QByteArray> files[] = {
        {"empty.jpg", QByteArray()},
        {"text.jpg", QByteArray("not a picture at all")},
        {"header-cut.jpg", bytes.left(20)},
    };
    for (const auto& [name, content] : files) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        EXPECT_TRUE(loadJpeg(file(name)).isNull()) << name;
    }
    EXPECT_TRUE(loadJpeg(file("missing.jpg")).isNull());
}

TEST_F(JpegImageTest, PictureDeclaringMoreThan64MegapixelsIsRefused)
{
    // A few hundred bytes each; the first would take 16 GB if it were decoded.
    const QSize declared[] = {{65500, 65500}, {8000, 8001}};
    for (const QSize& size : declared) {
        QFile huge(file("huge.jpg"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly | QIODevice::Truncate));
        huge.write(jpegDeclaring(size.width(), size.height()));
        huge.close();
        EXPECT_TRUE(loadJpeg(file("huge.jpg")).isNull()) << size.width() << " x " << size.height();
    }
}

}  // namespace
