// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/RawExtensions.h"
#include "Models/Vocabulaires/LicenseType.h"
#include "Models/Vocabulaires/PeopleCount.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
// The extension of a path, as the last dot of its last component gives it ("" when none).
QString extensionDuChemin(const QString& chemin)
{
    // QFileInfo takes the text after the last dot of the file name and leaves the dot out:
    // "a.b/photo.tar.gz" gives "gz".
    return QFileInfo(chemin).suffix();
}
} // namespace

// The stored value is only decoded here: a raw value that matches no status reads as aTraiter, and
// the record itself is not rewritten. The three other enum readers below work the same way, each
// with its own default.
PhotoStatus Photo::status() const
{
    return depuisRawValue<PhotoStatus>(statusRaw()).value_or(PhotoStatus::aTraiter);
}

// Writes the raw form that status() decodes, so callers never handle the stored value themselves.
void Photo::setStatus(PhotoStatus statut)
{
    setStatusRaw(rawValue(statut));
}

PhotoOrientation Photo::orientation() const
{
    // An unrecognised stored value reads as paysage.
    return depuisRawValue<PhotoOrientation>(orientationRaw()).value_or(PhotoOrientation::paysage);
}

void Photo::setOrientation(PhotoOrientation orientation)
{
    setOrientationRaw(rawValue(orientation));
}

PeopleCount Photo::peopleCount() const
{
    // An unrecognised stored value reads as aucune.
    return depuisRawValue<PeopleCount>(peopleCountRaw()).value_or(PeopleCount::aucune);
}

void Photo::setPeopleCount(PeopleCount nombre)
{
    setPeopleCountRaw(rawValue(nombre));
}

LicenseType Photo::licenseType() const
{
    // An unrecognised stored value reads as rf.
    return depuisRawValue<LicenseType>(licenseTypeRaw()).value_or(LicenseType::rf);
}

void Photo::setLicenseType(LicenseType licence)
{
    setLicenseTypeRaw(rawValue(licence));
}

// None when no companion path is recorded. The file itself is not looked for, so a URL may name a
// companion that is gone; imageURL() does check.
std::optional<QUrl> Photo::companionURL() const
{
    const QString chemin = companionPath();
    if (chemin.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(chemin);
}

bool Photo::hasCompanion() const
{
    return !companionPath().isEmpty();
}

// The URL of the file to display, chosen by cheminDeLImage(): the companion when it can stand in
// for the image, otherwise the main file.
QUrl Photo::imageURL() const
{
    return QUrl::fromLocalFile(cheminDeLImage(filePath(), companionPath()));
}

// Prefers the companion only when it is not itself a raw file and is present on disk. With "a.cr2"
// and an existing "a.jpg" the result is "a.jpg", provided jpg is not among the raw extensions; in
// the other cases it is `fichier`, returned without checking that it exists.
QString Photo::cheminDeLImage(const QString& fichier, const QString& compagnon)
{
    if (!compagnon.isEmpty()) {
        const QString chemin = QUrl::fromLocalFile(compagnon).toLocalFile();
        // The extension is lowered before the lookup so that "CR2" and "cr2" count alike. The disk
        // is queried last, and only for a companion that is not raw.
        if (!rawExtensions().contains(extensionDuChemin(chemin).toLower()) && QFileInfo::exists(chemin))
            return chemin;
    }
    return fichier;
}

// Queries the disk at each call, so the answer can change while the record does not.
bool Photo::fileExists() const
{
    const QString chemin = filePath();
    return !chemin.isEmpty() && QFileInfo::exists(chemin);
}

// Width over height, kept between 0.2 and 8 so that an extreme panorama or strip still gives a
// usable shape. 6000 by 4000 gives 1.5, and 20000 by 1000 gives 8 rather than 20.
double Photo::aspectRatio() const
{
    const qint64 largeur = pixelWidth();
    const qint64 hauteur = pixelHeight();
    // Unknown dimensions give the 3:2 landscape ratio; the test also keeps the division below away
    // from zero.
    if (largeur <= 0 || hauteur <= 0)
        return 1.5;
    // Both sides are converted before dividing, since an integer division would turn 1.5 into 1.
    const double rapport = double(largeur) / double(hauteur);
    if (rapport <= 0.2)
        return 0.2;
    if (rapport > 8)
        return 8;
    return rapport;
}

// The main format, then the companion's extension after a plus sign: a raw file with a "jpg"
// companion reads "RAW+JPG".
QString Photo::formatLabel() const
{
    const QString principal = isRaw() ? u"RAW"_s : fileExtension().toUpper();
    if (!hasCompanion())
        return principal;
    return principal + u'+' + extensionDuChemin(companionPath()).toUpper();
}

QString Photo::dimensionsText(std::optional<qint64> resolution) const
{
    const qint64 largeur = pixelWidth();
    // Without a width the dash stands alone, and a resolution passed in is left out too.
    if (largeur < 1)
        return u"—"_s;
    // For 6000 by 4000 with a resolution of 300 the text becomes "6000 × 4000 px · 300 DPI".
    QString texte = QString::number(largeur) + u" × "_s + QString::number(pixelHeight()) + u" px"_s;
    if (resolution)
        texte += u" · "_s + QString::number(*resolution) + u" DPI"_s;
    return texte;
}

QString Photo::exifSummary() const
{
    // Empty parts are skipped before joining, so a missing value leaves no doubled or trailing
    // separator.
    QStringList parties;
    for (const QString& partie : {cameraModel(), focalLength(), aperture(), shutterSpeed()}) {
        if (!partie.isEmpty())
            parties.append(partie);
    }
    // An ISO of zero or less counts as unknown and is left out.
    if (const qint64 sensibilite = iso(); sensibilite > 0)
        parties.append(u"ISO "_s + QString::number(sensibilite));
    return parties.join(u" · "_s);
}

// One of city, region or country is enough. A lieuPrecis alone does not count here, although
// locationText() prints it.
bool Photo::hasLocation() const
{
    return !city().isEmpty() || !region().isEmpty() || !country().isEmpty();
}

// Goes from the most precise place to the widest, skipping the empty ones.
QString Photo::locationText() const
{
    QStringList parties;
    for (const QString& partie : {lieuPrecis(), city(), region(), country()}) {
        if (!partie.isEmpty())
            parties.append(partie);
    }
    return parties.join(u", "_s);
}

// Tests presence rather than value, because 0 is a valid latitude and longitude.
bool Photo::hasCoordinates() const
{
    return latitude().has_value() && longitude().has_value();
}

// Tries the requested language, then English, then French, then the supplementary languages in the
// order of languesSupplementaires. The first caption that is not empty wins; none when they are
// all empty.
std::optional<QString> Photo::captionWithFallback(MetadataLanguage langue) const
{
    if (QString legende = fiche(langue).legende; !legende.isEmpty())
        return legende;
    if (langue != MetadataLanguage::anglais) {
        if (QString legende = captionEN(); !legende.isEmpty())
            return legende;
    }
    if (langue != MetadataLanguage::francais) {
        if (QString legende = captionFR(); !legende.isEmpty())
            return legende;
    }
    // The shared block of other languages is decoded only once the cheaper fields have failed.
    const QByteArray autres = autresLangues();
    if (autres.isEmpty())
        return std::nullopt;
    const auto partagees = FicheDeLangue::decoderAutresLangues(autres);
    for (const MetadataLanguage autre : languesSupplementaires) {
        // This language was already tried first through fiche().
        if (autre == langue)
            continue;
        const auto trouvee = partagees.constFind(autre);
        if (trouvee != partagees.cend() && !trouvee->legende.isEmpty())
            return trouvee->legende;
    }
    return std::nullopt;
}

// True when a single language has both a caption and at least five keywords. An English caption
// with only French keywords does not qualify.
bool Photo::hasCompleteDescription() const
{
    if (!captionEN().isEmpty() && tagsEN().size() > 4)
        return true;
    if (!captionFR().isEmpty() && tagsFR().size() > 4)
        return true;
    const QByteArray autres = autresLangues();
    if (autres.isEmpty())
        return false;
    const auto partagees = FicheDeLangue::decoderAutresLangues(autres);
    for (const FicheDeLangue& fiche : partagees) {
        if (!fiche.legende.isEmpty() && fiche.motsCles.size() >= 5)
            return true;
    }
    return false;
}

QStringList Photo::otherLanguageTexts() const
{
    QStringList textes;
    const QByteArray autres = autresLangues();
    if (autres.isEmpty())
        return textes;
    const auto partagees = FicheDeLangue::decoderAutresLangues(autres);
    // Follows the fixed language list rather than the order of the decoded container, so the texts
    // come out in a stable order.
    for (const MetadataLanguage langue : languesSupplementaires) {
        const auto trouvee = partagees.constFind(langue);
        if (trouvee == partagees.cend())
            continue;
        textes.append(trouvee->titre);
        textes.append(trouvee->legende);
        textes.append(trouvee->motsCles);
    }
    return textes;
}

// Joins the searchable texts in lower case; a query must be lowered too before it is looked up
// here. Accents are kept.
QString Photo::fullSearchText() const
{
    QStringList textes{fileName(), titre(), titreFR(), captionEN(), captionFR(), descriptionEN(), descriptionFR(),
        locationText(), codePays(), primaryCategory(), secondaryCategory(), pseudonym(), fonctionAuteur(), credit(),
        source(), copyright(), evenement(), genre(), instructions(), referenceTravail(), redacteur(), restrictions(),
        contextNote(), importBatchName(), cameraModel(), lensModel()};
    textes.append(tagsEN());
    textes.append(tagsFR());
    textes.append(otherLanguageTexts());
    textes.append(personnes());
    textes.append(etiquettes());
    // An empty string equals QString(), so this drops every blank field and leaves no empty lines.
    textes.removeAll(QString());
    // The line break between fields keeps a phrase from matching across the end of one and the
    // start of the next.
    return textes.join(u'\n').toLower();
}
