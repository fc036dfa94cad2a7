// SPDX-License-Identifier: GPL-3.0-or-later
// The stored layout of every kind of value, pinned against raw SQL in both directions, so that a
// fault made the same way in writing and reading cannot pass unnoticed.
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/MagasinDeTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The trailing Z in the text makes the result a UTC time, so comparisons don't depend on the time
// zone of the machine running the tests.
QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own empty folder,
// which goes away with the fixture.
struct StoredFormats : ::testing::Test {
    QTemporaryDir dossier;
    // The file's base name matters: the tests look for external data under ".default_SUPPORT",
    // next to "default.store".
    QString chemin() const { return dossier.filePath(QStringLiteral("default.store")); }
    // Each call opens a container on the same path, so a test can create the store, change it by
    // other means and open it again.
    std::shared_ptr<ModelContainer> ouvrir()
    {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin()));
    }
};

} // namespace

// Each case becomes one raw row with a single tested column, then the whole table is fetched
// through the model and compared case by case.
TEST_F(StoredFormats, readRawRowsAsTheirValues)
{
    // The case whose blob is marker 2 followed by the text B0B0 refers to this file by name.
    ecrireLeFichier(dossier.filePath(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/B0B0")), "octets du fichier");
    // The position of a case ties it to its row, so a column may appear many times. Dates are
    // seconds counted from 2001-01-01 UTC: 86400.25 is one day and 250 ms later.
    const struct {
        const char* colonne;
        const char* sql;
        const char* propriete;
        // An invalid QVariant means that no value is expected, as for NULL in an optional column
        // or an external name that climbs out of its folder.
        QVariant attendue;
    } cas[] = {
        {"ZIDENTIFIER", "X'00112233445566778899AABBCCDDEEFF'", "identifier",
            QUuid(QStringLiteral("00112233-4455-6677-8899-aabbccddeeff"))},
        {"ZDATETAKEN", "0.0", "dateTaken", utc("2001-01-01T00:00:00.000Z")},
        {"ZDATETAKEN", "86400.25", "dateTaken", utc("2001-01-02T00:00:00.250Z")},
        {"ZDATETAKEN", "-978307200", "dateTaken", utc("1970-01-01T00:00:00.000Z")},
        {"ZDATETAKEN", "NULL", "dateTaken", QVariant()},
        {"ZTAGSEN", R"('["a\\b","\"q\"","  ",""]')", "tagsEN",
            QStringList{QStringLiteral("a\\b"), QStringLiteral("\"q\""), QStringLiteral("  "), QString()}},
        {"ZTAGSEN", R"(' [ "x" ,  "y" ] ')", "tagsEN", QStringList{QStringLiteral("x"), QStringLiteral("y")}},
        {"ZTAGSEN", "'[]'", "tagsEN", QStringList()},
        // Consecutive rows where one value is a prefix of the other.
        {"ZTAGSEN", R"('["a"]')", "tagsEN", QStringList{QStringLiteral("a")}},
        {"ZTAGSEN", R"('["a","b"]')", "tagsEN", QStringList{QStringLiteral("a"), QStringLiteral("b")}},
        {"ZFILENAME", "'abc'", "fileName", QStringLiteral("abc")},
        {"ZFILENAME", "'abcd'", "fileName", QStringLiteral("abcd")},
        {"ZFILENAME", "'abc'", "fileName", QStringLiteral("abc")},
        {"ZFILENAME", "'été 東京'", "fileName", QString::fromUtf8("été 東京")},
        {"ZFILENAME", "42", "fileName", QStringLiteral("42")},
        {"ZFILENAME", "''", "fileName", QString()},
        {"ZBOOKMARK", "X'0102'", "bookmark", QByteArray("\x01\x02", 2)},
        {"ZBOOKMARK", "X'010203'", "bookmark", QByteArray("\x01\x02\x03", 3)},
        // External data: marker 1 for inline bytes, 2 for a file of the support folder.
        {"ZTHUMBNAILDATA", "X'01414243'", "thumbnailData", QByteArray("ABC")},
        {"ZTHUMBNAILDATA", "X'02' || CAST('B0B0' AS BLOB)", "thumbnailData", QByteArray("octets du fichier")},
        {"ZTHUMBNAILDATA", "X'02' || CAST('../default.store' AS BLOB)", "thumbnailData", QVariant()},
        {"ZTHUMBNAILDATA", "NULL", "thumbnailData", QVariant()},
        // NULL in a required column reads as the default.
        {"ZORIENTATIONRAW", "NULL", "orientationRaw", QStringLiteral("paysage")},
        {"ZFILESIZE", "NULL", "fileSize", qint64(0)},
        {"ZISRAW", "1", "isRaw", true},
        {"ZLATITUDE", "NULL", "latitude", QVariant()},
        {"ZLATITUDE", "-33.5", "latitude", -33.5},
    };
    // Opened only to create the file and its tables: the raw inserts below need ZPHOTO to exist.
    ouvrir();
    {
        // The inner block ends this raw access before the container is opened again to read the
        // rows.
        MagasinDeTest base(chemin());
        // The SQL goes through UTF-8 because one case holds accented and Japanese text; the column
        // names are plain ASCII.
        for (const auto& c : cas)
            base.executer(QStringLiteral("INSERT INTO ZPHOTO (Z_ENT, Z_OPT, %1) VALUES (1, 1, %2)")
                              .arg(QLatin1String(c.colonne), QString::fromUtf8(c.sql))
                              .toUtf8()
                              .constData());
    }
    const auto photos = ouvrir()->mainContext().fetch<Photo>();
    // An assertion rather than an expectation, since the loop indexes photos by case and a short
    // result would be read out of range.
    ASSERT_EQ(photos.size(), std::size(cas));
    for (size_t i = 0; i < std::size(cas); ++i) {
        const QVariant lue = photos[qsizetype(i)]->valeur(QString::fromLatin1(cas[i].propriete));
        EXPECT_EQ(lue, cas[i].attendue) << cas[i].colonne << " = " << cas[i].sql << " read as "
                                        << lue.toString().toStdString();
        // A value decoded at its first read reads the same the next time.
        EXPECT_EQ(photos[qsizetype(i)]->valeur(QString::fromLatin1(cas[i].propriete)), cas[i].attendue);
    }
}

// The reverse direction: values set through the model are saved, then queried with plain SQL, so
// no reading code of the model takes part.
TEST_F(StoredFormats, writeValuesAsTheirRawRows)
{
    auto conteneur = ouvrir();
    // The file names "abc" and "abcd" serve as keys for the queries below, so they must stay
    // distinct.
    auto photo = std::make_shared<Photo>(QStringLiteral("abc"), QString(), QString());
    photo->setIdentifier(QUuid(QStringLiteral("00112233-4455-6677-8899-aabbccddeeff")));
    photo->setDateTaken(utc("2001-01-02T00:00:00.250Z"));
    photo->setImportedAt(utc("1970-01-01T00:00:00.000Z"));
    photo->setTagsEN({QStringLiteral("a\\b"), QStringLiteral("\"q\""), QStringLiteral("  "), QString()});
    photo->setThumbnailData(QByteArray("ABC"));
    // Expected as a real SQL NULL, like the bookmark, which is never set.
    photo->setLatitude(std::nullopt);
    auto grande = std::make_shared<Photo>(QStringLiteral("abcd"), QString(), QString());
    // Large enough to be stored as a separate file, while the three bytes of the other photo stay
    // inline behind marker 1.
    grande->setThumbnailData(QByteArray(64 * 1024, 'J'));
    conteneur->mainContext().insert(photo);
    conteneur->mainContext().insert(grande);
    // The raw queries see only what has been written to the file, so the save comes before them.
    conteneur->mainContext().save();

    MagasinDeTest base(chemin());
    const auto lire = [&](const char* expression, const char* fichier) {
        return base.valeur(QStringLiteral("SELECT %1 FROM ZPHOTO WHERE ZFILENAME = '%2'")
                               .arg(QLatin1String(expression), QLatin1String(fichier))
                               .toUtf8()
                               .constData());
    };
    // hex() makes blobs comparable as text, and typeof() tells NULL from an empty string. The
    // length 37 is one marker byte plus 36 characters: 32 hexadecimal digits and 4 hyphens.
    const struct {
        const char* expression;
        const char* fichier;
        const char* attendu;
    } cas[] = {
        {"hex(ZIDENTIFIER)", "abc", "00112233445566778899AABBCCDDEEFF"},
        {"ZDATETAKEN", "abc", "86400.25"},
        {"ZIMPORTEDAT", "abc", "-978307200"}, // the column's numeric affinity keeps whole seconds as an integer
        {"ZTAGSEN", "abc", R"(["a\\b","\"q\"","  ",""])"},
        {"hex(ZTHUMBNAILDATA)", "abc", "01414243"},
        {"typeof(ZLATITUDE)", "abc", "null"},
        {"typeof(ZBOOKMARK)", "abc", "null"},
        {"hex(substr(ZTHUMBNAILDATA, 1, 1))", "abcd", "02"},
        {"length(ZTHUMBNAILDATA)", "abcd", "37"}, // the marker and an upper-case UUID
        {"Z_ENT", "abc", "1"},
        {"Z_OPT", "abc", "1"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lire(c.expression, c.fichier), QString::fromUtf8(c.attendu)) << c.expression;
    // substr counts from 1, so starting at 2 skips the marker; the cast turns the remaining bytes
    // into the file's name.
    const QString nom = lire("CAST(substr(ZTHUMBNAILDATA, 2) AS TEXT)", "abcd");
    EXPECT_EQ(nom, nom.toUpper());
    // The name is joined to the folder exactly as stored, so its case matters on a case-sensitive
    // file system.
    EXPECT_EQ(lireLeFichier(dossier.filePath(QStringLiteral(".default_SUPPORT/_EXTERNAL_DATA/")) + nom),
        QByteArray(64 * 1024, 'J'));
}

// Every list is checked twice: its stored bytes against Qt's compact JSON, then its value after a
// fetch.
TEST_F(StoredFormats, writeTextListsAsTheJsonWriterWritesThem)
{
    // Plain keywords are written without the JSON writer: byte for byte what it writes, for each kind
    // of text, and what it writes for the texts it escapes.
    const QList<QStringList> listes{
        {},
        {QString()},
        {QStringLiteral("phare"), QStringLiteral("lever du soleil"), QStringLiteral("Atlantique")},
        {QStringLiteral("pêcheur"), QStringLiteral("goéland"), QStringLiteral("été"), QStringLiteral("\u00a0espace")},
        {QStringLiteral("灯塔"), QStringLiteral("Ωμέγα"), QStringLiteral("~\u007f")},
        {QStringLiteral("mouette 🐦"), QStringLiteral("plain")},
        {QString(QChar(0xd800)) + QStringLiteral("seul")},
        {QStringLiteral("tab\there"), QStringLiteral("ligne\nsuivante"), QString(QChar(0x1f))},
        {QStringLiteral("dit \"bonjour\""), QStringLiteral("C:\\photos")},
    };
    auto conteneur = ouvrir();
    QList<std::shared_ptr<Photo>> photos;
    for (qsizetype i = 0; i < listes.size(); ++i) {
        // The index in the file name links a row back to its list, whatever order rows come in.
        auto photo = std::make_shared<Photo>(QStringLiteral("liste%1").arg(i), QString(), QString());
        photo->setTagsEN(listes[i]);
        conteneur->mainContext().insert(photo);
    }
    conteneur->mainContext().save();
    MagasinDeTest base(chemin());
    for (qsizetype i = 0; i < listes.size(); ++i) {
        const QString brut
            = base.valeur(QStringLiteral("SELECT ZTAGSEN FROM ZPHOTO WHERE ZFILENAME = 'liste%1'").arg(i).toUtf8().constData());
        // Compared as bytes, so a difference in spacing or in the way a character is escaped fails
        // even if both texts parse to the same list.
        EXPECT_EQ(brut.toUtf8(), QJsonDocument(QJsonArray::fromStringList(listes[i])).toJson(QJsonDocument::Compact)) << i;
    }
    // The lists are read back through a different context from the one that saved them.
    auto autre = conteneur->nouveauContexte();
    const auto relues = autre->fetch<Photo>();
    ASSERT_EQ(relues.size(), listes.size());
    // mid(5) drops the five letters of "liste": "liste4" gives index 4. Qt treats null and empty
    // strings as equal, so the list holding QString() matches either.
    for (const auto& photo : relues)
        EXPECT_EQ(photo->tagsEN(), listes[photo->fileName().mid(5).toInt()]) << photo->fileName().toStdString();
}
