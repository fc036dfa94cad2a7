// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/DemoDuTutoriel.h"

#include "App/DemoDeLaConstruction.h"
#include "Models/Calculs/LibraryStats.h"
#include "Models/Records/Photo.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Views/Tutoriel/PhotosDeDemo.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Builds the tutorial's photos from a table written in the code. The first call to photosDeDemo
// opens a store in memory, then walks the table: for each entry it asks the resource function for
// the picture's path, makes a Photo, fills it through decrire and inserts it in the store. The
// photos made are kept in a member list, and that list being non-empty is what tells later calls
// that the work is done. Their identifiers are handed to PhotosDeDemo in one go at the end.
struct Lieu {
    QString ville, region, pays, code;
};

// One row of the table. The rows use designated initialisers, so a field may be left out but those
// given must follow the order of declaration here. An empty string, an empty list or an unset
// optional means that decrire leaves the matching property of the Photo alone.
struct PhotoDeDemo {
    const char* nom = "";
    int largeur = 0, hauteur = 0;
    int annee = 0, mois = 0, jour = 0, heure = 0, minute = 0;
    const char* statut = "";
    QString titre = {}, titreFR = {}, legendeEN = {}, legendeFR = {};
    QStringList motsClesEN = {}, motsClesFR = {};
    std::optional<Lieu> lieu = {};
    std::optional<double> latitude = {}, longitude = {};
    QString categorie = {};
    QString personnes = {};
    bool visage = false;
};

// The rows differ in how much they fill in: "beaumesnil" has French texts only, "icebergs" English
// ones only and no place, "cap-nord" just a status and coordinates. The order of the rows is the
// order of the photos shown. `nom` serves twice, for the picture's file name and for the name the
// photo bears, so changing it means renaming the picture too.
const QList<PhotoDeDemo>& photosDuTutoriel()
{
    static const QList<PhotoDeDemo> liste{
        {.nom = "brulage",
            .largeur = 5315,
            .hauteur = 3543,
            .annee = 2024,
            .mois = 2,
            .jour = 18,
            .heure = 17,
            .minute = 12,
            .statut = "pret",
            .titre = u"Sugar cane burning at dusk near Richard-Toll"_s,
            .titreFR = u"Brûlage de la canne à sucre au crépuscule près de Richard-Toll"_s,
            .legendeEN
            = u"A farm worker sets fire to a sugar cane field at dusk before the harvest, smoke rising over the plantation near Richard-Toll, Senegal."_s,
            .legendeFR
            = u"Un ouvrier agricole met le feu à un champ de canne à sucre au crépuscule, avant la récolte, dans la plantation de Richard-Toll, au Sénégal."_s,
            .motsClesEN = {u"sugar cane"_s, u"burning"_s, u"fire"_s, u"harvest"_s, u"plantation"_s, u"agriculture"_s,
                u"Senegal"_s, u"Richard-Toll"_s, u"dusk"_s, u"smoke"_s, u"worker"_s, u"Africa"_s},
            .motsClesFR = {u"canne à sucre"_s, u"brûlage"_s, u"feu"_s, u"récolte"_s, u"plantation"_s, u"agriculture"_s,
                u"Sénégal"_s, u"Richard-Toll"_s, u"crépuscule"_s, u"fumée"_s, u"ouvrier"_s, u"Afrique"_s},
            .lieu = Lieu{u"Richard-Toll"_s, u"Saint-Louis"_s, u"Senegal"_s, u"SN"_s},
            .latitude = 16.46,
            .longitude = -15.7,
            .categorie = u"medtop:04000000"_s,
            .personnes = u"une"_s},
        {.nom = "beaumesnil",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2025,
            .mois = 6,
            .jour = 2,
            .heure = 11,
            .minute = 12,
            .statut = "pret",
            .titreFR = u"Le château de Beaumesnil et ses jardins"_s,
            .legendeFR
            = u"La façade de brique et de pierre du château de Beaumesnil, dit le Versailles normand, se reflète dans les douves par un matin d'été."_s,
            .motsClesFR = {u"château"_s, u"Beaumesnil"_s, u"Normandie"_s, u"architecture"_s, u"baroque"_s, u"douves"_s,
                u"jardin"_s, u"Eure"_s, u"France"_s, u"patrimoine"_s},
            .lieu = Lieu{u"Beaumesnil"_s, u"Normandie"_s, u"France"_s, u"FR"_s},
            .latitude = 49.01,
            .longitude = 0.73,
            .categorie = u"medtop:01000000"_s},
        {.nom = "cap-nord",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2023,
            .mois = 7,
            .jour = 29,
            .heure = 23,
            .minute = 12,
            .statut = "aTraiter",
            .latitude = 71.17,
            .longitude = 25.78},
        {.nom = "icebergs",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2022,
            .mois = 8,
            .jour = 14,
            .heure = 9,
            .minute = 12,
            .statut = "pret",
            .titre = u"Icebergs drifting in a fjord under a grey sky"_s,
            .legendeEN = u"Blue and white icebergs drift slowly across the dark water of a fjord beneath low clouds."_s,
            .motsClesEN = {u"iceberg"_s, u"fjord"_s, u"Arctic"_s, u"ice"_s, u"glacier"_s, u"climate"_s, u"sea"_s,
                u"cold"_s, u"landscape"_s}},
        {.nom = "canne-a-sucre",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2024,
            .mois = 2,
            .jour = 19,
            .heure = 8,
            .minute = 12,
            .statut = "exporte",
            .titre = u"Sugar cane cutter at work"_s,
            .titreFR = u"Coupeur de canne à sucre au travail"_s,
            .legendeEN = u"A cane cutter works through a burnt field at dawn, machete in hand, near Richard-Toll."_s,
            .legendeFR
            = u"Un coupeur de canne avance dans un champ brûlé à l'aube, machette à la main, près de Richard-Toll."_s,
            .motsClesEN = {u"sugar cane"_s, u"cutter"_s, u"machete"_s, u"harvest"_s, u"Senegal"_s, u"worker"_s,
                u"dawn"_s, u"agriculture"_s},
            .motsClesFR = {u"canne à sucre"_s, u"coupeur"_s, u"machette"_s, u"récolte"_s, u"Sénégal"_s, u"ouvrier"_s,
                u"aube"_s, u"agriculture"_s},
            .lieu = Lieu{u"Richard-Toll"_s, u"Saint-Louis"_s, u"Senegal"_s, u"SN"_s},
            .personnes = u"une"_s},
        {.nom = "castellers",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2023,
            .mois = 9,
            .jour = 24,
            .heure = 12,
            .minute = 12,
            .statut = "pret",
            .titre = u"Castellers building a human tower"_s,
            .legendeEN
            = u"A team of castellers raises a human tower in the main square during the Mercè festival in Barcelona."_s,
            .motsClesEN = {u"castellers"_s, u"human tower"_s, u"Barcelona"_s, u"Catalonia"_s, u"festival"_s,
                u"tradition"_s, u"crowd"_s, u"Spain"_s},
            .lieu = Lieu{u"Barcelona"_s, u"Catalonia"_s, u"Spain"_s, u"ES"_s},
            .personnes = u"quatrePlus"_s,
            .visage = true},
        {.nom = "sternes",
            .largeur = 3543,
            .hauteur = 4429,
            .annee = 2021,
            .mois = 5,
            .jour = 30,
            .heure = 7,
            .minute = 12,
            .statut = "enAnalyse",
            .latitude = 46.28,
            .longitude = -1.37},
    };
    return liste;
}

// The local date of these components; now when the calendar cannot make one of them.
QDateTime dateLocale(int annee, int mois, int jour, int heure, int minute)
{
    // A month of 13, for instance, makes the QDate invalid and the QDateTime with it, so the
    // current time is returned.
    const QDateTime date(QDate(annee, mois, jour), QTime(heure, minute));
    return date.isValid() ? date : QDateTime::currentDateTime();
}

// Copies only what the row fills in, so that a property without a value keeps what the Photo's
// constructor gave it rather than being overwritten with an empty one. The status is the
// exception: it is written for every row.
void decrire(Photo& photo, const PhotoDeDemo& demo)
{
    photo.setStatusRaw(QString::fromLatin1(demo.statut));
    if (!demo.titre.isEmpty())
        photo.setTitre(demo.titre);
    if (!demo.titreFR.isEmpty())
        photo.setTitreFR(demo.titreFR);
    if (!demo.legendeEN.isEmpty())
        photo.setCaptionEN(demo.legendeEN);
    if (!demo.legendeFR.isEmpty())
        photo.setCaptionFR(demo.legendeFR);
    if (!demo.motsClesEN.isEmpty())
        photo.setTagsEN(demo.motsClesEN);
    if (!demo.motsClesFR.isEmpty())
        photo.setTagsFR(demo.motsClesFR);
    // The four parts of a place are written together. Place and coordinates are independent:
    // "canne-a-sucre" has a place without coordinates, "sternes" coordinates without a place.
    if (demo.lieu) {
        photo.setCity(demo.lieu->ville);
        photo.setRegion(demo.lieu->region);
        photo.setCountry(demo.lieu->pays);
        photo.setCodePays(demo.lieu->code);
    }
    // Tests whether a value is present, not whether it differs from zero: 0.0 is a real latitude
    // or longitude.
    if (demo.latitude)
        photo.setLatitude(demo.latitude);
    if (demo.longitude)
        photo.setLongitude(demo.longitude);
    if (!demo.categorie.isEmpty())
        photo.setPrimaryCategory(demo.categorie);
    if (!demo.personnes.isEmpty())
        photo.setPeopleCountRaw(demo.personnes);
    if (demo.visage)
        photo.setVisageIdentifiable(true);
}

} // namespace

const QString DemoDuTutoriel::createur = u"Lison Marvaud"_s;

DemoDuTutoriel& DemoDuTutoriel::shared()
{
    static DemoDuTutoriel* instance = new DemoDuTutoriel; // kept for the life of the process
    return *instance;
}

// `r` must hold something callable: photosDeDemo calls it unchecked, and an empty std::function
// throws std::bad_function_call.
DemoDuTutoriel::DemoDuTutoriel(Ressource r) : ressource(std::move(r)) {}

QString DemoDuTutoriel::ressourceInstallee(const QString& nomDuFichier)
{
    // Looks through the user's data folder first, then the system's, and gives the first match or
    // an empty string. An installed picture therefore wins over the build's copy.
    const QString installee
        = QStandardPaths::locate(QStandardPaths::GenericDataLocation, u"pictavo/demo/"_s + nomDuFichier);
    if (!installee.isEmpty())
        return installee;
    if (const QString dossier = dossierDeDemoDeLaConstruction(); !dossier.isEmpty()) {
        const QString construite = QDir(dossier).filePath(nomDuFichier);
        // The folder's name was fixed at compile time and the folder may be gone by now, so the
        // file itself is checked before its path is given.
        if (QFileInfo(construite).isFile())
            return construite;
    }
    return {};
}

// Returns a reference to the member list, valid as long as this object lives. An empty result is
// not remembered: the next call starts again with a new store, so pictures that turn up later are
// still found.
const QList<std::shared_ptr<Photo>>& DemoDuTutoriel::photosDeDemo()
{
    if (!photos.isEmpty())
        return photos;
    try {
        // Set before any picture is looked for, so conteneur() can be non-null while the photo
        // list is still empty.
        conteneur_ = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::memoire());
    } catch (const ErreurDeStockage&) {
        // The list is still empty here, so a failure to open the store reaches the caller as "no
        // demo photos" and not as an exception.
        return photos;
    }
    ModelContext& contexte = conteneur_->mainContext();
    // Computed once from a fixed date, so that all the photos carry the same batch name, whatever
    // the day the tutorial is opened.
    const QString lot = defaultBatchName(dateLocale(2026, 10, 1, 10, 12));
    QList<QUuid> identifiants;
    for (const PhotoDeDemo& demo : photosDuTutoriel()) {
        const QString nom = QString::fromLatin1(demo.nom);
        // The name "cap-nord" asks for "demo-cap-nord.jpg".
        const QString chemin = ressource(u"demo-"_s + nom + u".jpg"_s);
        // A missing picture drops its own photo only; the others are still made, in the same
        // order.
        if (chemin.isEmpty())
            continue;
        // "canne-a-sucre" becomes "CANNE_A_SUCRE.jpg": the extension is added after the change to
        // capitals and stays in lower case.
        auto photo = std::make_shared<Photo>(nom.toUpper().replace(u'-', u'_') + u".jpg"_s, chemin, u"jpg"_s);
        // The dimensions come from the table, not from the picture file, which is never decoded
        // here.
        photo->setPixelWidth(demo.largeur);
        photo->setPixelHeight(demo.hauteur);
        photo->setOrientation(orientationDepuisPixels(demo.largeur, demo.hauteur));
        const QFileInfo fichier(chemin);
        // A resource function given to the constructor may return a path where no file lies; the
        // size is then 0.
        photo->setFileSize(fichier.isFile() ? fichier.size() : 0);
        photo->setDateTaken(dateLocale(demo.annee, demo.mois, demo.jour, demo.heure, demo.minute));
        photo->setPseudonym(createur);
        photo->setImportBatchName(lot);
        decrire(*photo, demo);
        contexte.insert(photo);
        // The same object goes to the store and to the list, so a change made through one is seen
        // through the other.
        photos.append(photo);
        identifiants.append(photo->identifier());
    }
    // Covers only the photos really made; the list is empty when every picture was missing.
    PhotosDeDemo::inscrire(identifiants);
    return photos;
}
