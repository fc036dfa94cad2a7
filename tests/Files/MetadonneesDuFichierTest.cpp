// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata a file carries, in its XMP, in its IIM record or in both, from the import to an
// export of the photo, read back by exiftool.
#include "Files/Import/ImportService.h"

#include "Files/AtelierDImages.h"
#include "Library/Disque/SignetsDeFichiers.h"
#include "Library/Vignettes/Vignettes.h"
#include "Metadata/EcritureParLot.h"
#include "Models/Calculs/BatchValues.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include "support/FinDeTache.h"
#include "support/ImagesDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The texts of a file, by exiftool's tag names without their group.
using Textes = QMap<QString, QString>;

// The XMP tags of each fact and its IIM twin (none for the usage terms).
const QList<std::pair<QString, QString>>& paires()
{
    static const QList<std::pair<QString, QString>> liste{
        {u"XMP-dc:Description"_s, u"IPTC:Caption-Abstract"_s},
        {u"XMP-dc:Subject"_s, u"IPTC:Keywords"_s},
        {u"XMP-dc:Creator"_s, u"IPTC:By-line"_s},
        {u"XMP-photoshop:City"_s, u"IPTC:City"_s},
        {u"XMP-photoshop:State"_s, u"IPTC:Province-State"_s},
        {u"XMP-photoshop:Country"_s, u"IPTC:Country-PrimaryLocationName"_s},
        {u"XMP-iptcCore:Location"_s, u"IPTC:Sub-location"_s},
        {u"XMP-photoshop:Credit"_s, u"IPTC:Credit"_s},
        {u"XMP-photoshop:Source"_s, u"IPTC:Source"_s},
        {u"XMP-dc:Rights"_s, u"IPTC:CopyrightNotice"_s},
        {u"XMP-photoshop:Headline"_s, u"IPTC:Headline"_s},
        {u"XMP-dc:Title"_s, u"IPTC:ObjectName"_s},
        {u"XMP-xmpRights:UsageTerms"_s, {}},
    };
    return liste;
}

// The facts of a file, each text marked with where it was put.
Textes faits(const QString& marque)
{
    return {
        {u"XMP-dc:Description"_s, marque + u": fishing boats moored in the old harbour at dawn"_s},
        {u"XMP-dc:Subject"_s, marque + u" boat, harbour"_s},
        {u"XMP-dc:Creator"_s, marque + u" Zoé Martin"_s},
        {u"XMP-photoshop:City"_s, marque + u" Sète"_s},
        {u"XMP-photoshop:State"_s, marque + u" Occitanie"_s},
        {u"XMP-photoshop:Country"_s, marque + u" France"_s},
        {u"XMP-iptcCore:Location"_s, marque + u" Quai d'Alger"_s},
        {u"XMP-photoshop:Credit"_s, marque + u" Agency"_s},
        {u"XMP-photoshop:Source"_s, marque + u" Source"_s},
        {u"XMP-dc:Rights"_s, marque + u" © Zoé Martin"_s},
        {u"XMP-photoshop:Headline"_s, marque + u" The harbour"_s},
        {u"XMP-dc:Title"_s, marque + u" Harbour of Sète"_s},
        {u"XMP-xmpRights:UsageTerms"_s, marque + u" Editorial use only"_s},
    };
}

// Both: the IIM record wins, but for the texts the embedded XMP itself gives.
Textes lesDeux()
{
    Textes textes = faits(u"IIM"_s);
    const Textes xmp = faits(u"XMP"_s);
    for (const QString& tag : {u"XMP-iptcCore:Location"_s, u"XMP-photoshop:Source"_s, u"XMP-dc:Rights"_s,
             u"XMP-photoshop:Headline"_s, u"XMP-dc:Title"_s})
        textes.insert(tag, xmp.value(tag));
    return textes;
}

bool estUneListe(const QString& tagXMP)
{
    return tagXMP == u"XMP-dc:Subject" || tagXMP == u"XMP-dc:Creator";
}

// exiftool's assignments of the facts into the XMP, into the IIM record, or both.
QStringList etiquettes(const Textes& xmp, const Textes& iim)
{
    QStringList liste{u"-IPTC:CodedCharacterSet=UTF8"_s};
    for (const auto& [tagXMP, tagIIM] : paires()) {
        const auto ajouter = [&](const QString& tag, const QString& valeur) {
            for (const QString& v : estUneListe(tagXMP) ? valeur.split(u", "_s) : QStringList{valeur})
                liste.append(u'-' + tag + u'=' + v);
        };
        if (xmp.contains(tagXMP))
            ajouter(tagXMP, xmp.value(tagXMP));
        if (!tagIIM.isEmpty() && iim.contains(tagXMP))
            ajouter(tagIIM, iim.value(tagXMP));
    }
    return liste;
}

struct LesTextesDUnFichier : ::testing::Test {
    QTemporaryDir dossier;
    AtelierDImages atelier;
    std::shared_ptr<ModelContainer> conteneur = ModelContainer::ouvrir(
        schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(dossier.filePath(u"bib/default.store"_s)));
    UserDefaults defauts{dossier.filePath(u"reglages.json"_s)};
    AppSettings reglages{defauts, {u"fr"_s}};
    ImportService service;

    void SetUp() override { definirLeDossierDesVignettes(dossier.filePath(u"vignettes"_s)); }
    void TearDown() override
    {
        attendreLesSignets();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<Photo> importer(const QString& chemin)
    {
        EXPECT_EQ(finDe(service.importFiles({chemin}, {}, std::nullopt, conteneur->mainContext(), reglages)), 1);
        QCoreApplication::processEvents();
        const auto photos = conteneur->mainContext().fetch<Photo>();
        for (const auto& photo : photos) {
            if (photo->filePath() == chemin)
                return photo;
        }
        ADD_FAILURE() << "not imported: " << chemin.toStdString();
        return nullptr;
    }

    // The photo's copy written into a folder of its own, as an export does.
    QString exporter(const std::shared_ptr<Photo>& photo)
    {
        const QString cible = dossier.filePath(u"export-"_s + photo->fileName());
        QDir().mkpath(cible);
        MetadataWriter::DemandeDEcriture demande;
        demande.destination = cible;
        const auto resume = finDe(MetadataWriter::write({photo}, reglages, reglages.jeuCourant(), demande));
        EXPECT_TRUE(resume.failures.isEmpty()) << resume.failures.value(0).reason.toStdString();
        return cible + u'/' + photo->fileName();
    }

    Textes lire(const QString& chemin) const
    {
        Textes lus;
        for (const auto& [tagXMP, tagIIM] : paires()) {
            lus.insert(tagXMP, atelier.exiftool(chemin, tagXMP));
            if (!tagIIM.isEmpty())
                lus.insert(tagIIM, atelier.exiftool(chemin, tagIIM));
        }
        return lus;
    }
};

} // namespace

TEST_F(LesTextesDUnFichier, comeFromItsXMPWhenItsIIMLacksThemAndStayInItsExport)
{
    const struct {
        const char* nom;
        Textes xmp;
        Textes iim;
        Textes attendus; // what the photo and its export carry
    } cas[]{
        {"xmp.jpg", faits(u"XMP"_s), {}, faits(u"XMP"_s)},
        {"iim.jpg", {}, faits(u"IIM"_s), faits(u"IIM"_s)},
        {"both.jpg", faits(u"XMP"_s), faits(u"IIM"_s), lesDeux()},
        {"xmp.tif", faits(u"XMP"_s), {}, faits(u"XMP"_s)},
        {"xmp.psd", faits(u"XMP"_s), {}, faits(u"XMP"_s)},
        {"xmp.heic", faits(u"XMP"_s), {}, faits(u"XMP"_s)},
    };
    for (const auto& c : cas) {
        const QString nom = QString::fromLatin1(c.nom);
        SCOPED_TRACE(c.nom);
        const QString chemin = atelier.image(nom, 60, 40, etiquettes(c.xmp, c.iim));
        const auto photo = importer(chemin);
        ASSERT_TRUE(photo);
        const Textes& a = c.attendus;
        EXPECT_EQ(photo->captionEN(), a.value(u"XMP-dc:Description"_s));
        EXPECT_EQ(photo->tagsEN().join(u", "_s), a.value(u"XMP-dc:Subject"_s));
        EXPECT_EQ(photo->pseudonym(), a.value(u"XMP-dc:Creator"_s).split(u", "_s).first());
        EXPECT_EQ(photo->city(), a.value(u"XMP-photoshop:City"_s));
        EXPECT_EQ(photo->region(), a.value(u"XMP-photoshop:State"_s));
        EXPECT_EQ(photo->country(), a.value(u"XMP-photoshop:Country"_s));
        EXPECT_EQ(photo->lieuPrecis(), a.value(u"XMP-iptcCore:Location"_s));
        EXPECT_EQ(photo->credit(), a.value(u"XMP-photoshop:Credit"_s));
        EXPECT_EQ(photo->source(), a.value(u"XMP-photoshop:Source"_s));
        EXPECT_EQ(photo->copyright(), a.value(u"XMP-dc:Rights"_s));

        // The export carries each text in its XMP, and in its IIM record beside it (HEIF files
        // have none): written from the photo, or left as the file had it.
        const Textes exporte = lire(exporter(photo));
        const bool avecIIM = !nom.endsWith(u".heic"_s);
        for (const auto& [tagXMP, tagIIM] : paires()) {
            SCOPED_TRACE(tagXMP.toStdString());
            const QString ecrit = exporte.value(tagXMP);
            if (tagXMP == u"XMP-dc:Description" || tagXMP == u"XMP-dc:Subject" || tagXMP == u"XMP-photoshop:City"
                || tagXMP == u"XMP-photoshop:State" || tagXMP == u"XMP-photoshop:Country"
                || tagXMP == u"XMP-iptcCore:Location" || tagXMP == u"XMP-photoshop:Credit" || tagXMP == u"XMP-dc:Rights"
                || tagXMP == u"XMP-dc:Creator") {
                EXPECT_EQ(ecrit, a.value(tagXMP));
                if (avecIIM) {
                    EXPECT_EQ(exporte.value(tagIIM), a.value(tagXMP));
                }
            } else {
                // Written by rules of their own: the file's text is never lost.
                if (c.xmp.contains(tagXMP) || (c.iim.contains(tagXMP) && !tagIIM.isEmpty())) {
                    EXPECT_FALSE(ecrit.isEmpty());
                }
                if (avecIIM && !tagIIM.isEmpty() && c.iim.contains(tagXMP)) {
                    EXPECT_FALSE(exporte.value(tagIIM).isEmpty());
                }
            }
        }
    }
}

// A record without a declared character set, written in the legacy Western one as many tools do:
// the export carries the same texts, now declared UTF-8, those the photo gives and those it left.
TEST_F(LesTextesDUnFichier, keepTheTextsOfAnIIMRecordWrittenInTheWesternCharacterSetExact)
{
    const Textes textes{
        {u"IPTC:Caption-Abstract"_s, u"Terrasse du café, l’été – 5 €"_s}, {u"IPTC:Keywords"_s, u"été, Noël"_s},
        {u"IPTC:City"_s, u"Besançon"_s}, {u"IPTC:By-line"_s, u"Zoé"_s},
        {u"IPTC:Contact"_s, u"Chloé Müller"_s}, // a dataset the program does not write
    };
    QStringList etiquettes;
    for (const auto& [tag, valeur] : textes.asKeyValueRange()) {
        for (const QString& v : tag == u"IPTC:Keywords" ? valeur.split(u", "_s) : QStringList{valeur})
            etiquettes.append(u'-' + tag + u'=' + v);
    }
    const QString chemin = atelier.image(u"terrasse.jpg"_s, 60, 40, etiquettes);
    ASSERT_EQ(atelier.exiftool(chemin, u"IPTC:CodedCharacterSet"_s), QString());
    const auto photo = importer(chemin);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->city(), textes.value(u"IPTC:City"_s));
    EXPECT_EQ(photo->pseudonym(), textes.value(u"IPTC:By-line"_s));

    const QString copie = exporter(photo);
    for (const auto& [tag, valeur] : textes.asKeyValueRange()) {
        SCOPED_TRACE(tag.toStdString());
        EXPECT_EQ(atelier.exiftool(copie, tag), valeur);
    }
    // exiv2 takes the bytes as they stand: UTF-8 ones, as the record now declares.
    QFile fichier(copie);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_EQ(ImagesDeTest::lireAvecExiv2(octets, u"jpg"_s, u"Iptc.Application2.Caption"_s),
        textes.value(u"IPTC:Caption-Abstract"_s));
    EXPECT_EQ(
        ImagesDeTest::lireAvecExiv2(octets, u"jpg"_s, u"Iptc.Application2.Contact"_s), textes.value(u"IPTC:Contact"_s));
    EXPECT_EQ(atelier.exiftool(copie, u"XMP-dc:Description"_s), textes.value(u"IPTC:Caption-Abstract"_s));
}
