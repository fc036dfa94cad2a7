// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatAvantLot.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

// Takes snapshots of a photo's values, compares them and writes them back. A capture walks the
// property tables in emballer, which packs the values into a per-thread buffer; assembler then
// copies them into one block, a table of end offsets followed by the bytes, while the keyword
// lists stay beside it as shared lists. Bloc reads such a block again for comparisons and
// restores. The row of a property, added to the first bit of its table, is its bit in every mask
// and block, so a row moved or added must go with the constants of the header.
const QList<EtatAvantLot::ProprieteTexte>& EtatAvantLot::clesTextes()
{
    static const QList<ProprieteTexte> cles{
        {&Photo::titre, &Photo::setTitre},
        {&Photo::titreFR, &Photo::setTitreFR},
        {&Photo::captionEN, &Photo::setCaptionEN},
        {&Photo::captionFR, &Photo::setCaptionFR},
        {&Photo::contextNote, &Photo::setContextNote},
        {&Photo::primaryCategory, &Photo::setPrimaryCategory},
        {&Photo::secondaryCategory, &Photo::setSecondaryCategory},
        {&Photo::genre, &Photo::setGenre},
        {&Photo::sourceNumerique, &Photo::setSourceNumerique},
        {&Photo::lieuPrecis, &Photo::setLieuPrecis},
        {&Photo::city, &Photo::setCity},
        {&Photo::region, &Photo::setRegion},
        {&Photo::country, &Photo::setCountry},
        {&Photo::codePays, &Photo::setCodePays},
        {&Photo::restrictions, &Photo::setRestrictions},
        {&Photo::pseudonym, &Photo::setPseudonym},
        {&Photo::credit, &Photo::setCredit},
        {&Photo::source, &Photo::setSource},
        {&Photo::copyright, &Photo::setCopyright},
    };
    return cles;
}

// Row i is bit premierBooleen + i: editorialOnly, row 2, is bit 21. A fifth row would collide with
// bit 23, the first keyword list.
const QList<EtatAvantLot::ProprieteBooleenne>& EtatAvantLot::clesBooleens()
{
    static const QList<ProprieteBooleenne> cles{
        {&Photo::modelRelease, &Photo::setModelRelease},
        {&Photo::propertyRelease, &Photo::setPropertyRelease},
        {&Photo::editorialOnly, &Photo::setEditorialOnly},
        {&Photo::dateIsUncertain, &Photo::setDateIsUncertain},
    };
    return cles;
}

// Row i is both bit premiereListe + i and index i of the `listes` arrays: manualTags is bit 25 and
// listes[2]. Those arrays hold three lists, so a fourth row would run past their end.
const QList<EtatAvantLot::ProprieteListe>& EtatAvantLot::clesListes()
{
    static const QList<ProprieteListe> cles{
        {&Photo::tagsEN, &Photo::setTagsEN},
        {&Photo::tagsFR, &Photo::setTagsFR},
        {&Photo::manualTags, &Photo::setManualTags},
    };
    return cles;
}

namespace {

// 19 texts, 4 flags, 3 lists, the date and the sheets; it must match the width of tousLesChamps.
// The table then takes 28 × 4 = 112 bytes.
constexpr int nombreDeChamps = 28;
constexpr qsizetype tailleDeLaTable = nombreDeChamps * qsizetype(sizeof(quint32));

// The bits of the keyword lists, held as lists, out of the block.
constexpr quint32 lesListes
    = ((quint32(1) << EtatAvantLot::bitDeLaDate) - 1) & ~((quint32(1) << EtatAvantLot::premiereListe) - 1);

bool tenu(quint32 champs, int bit)
{
    return (champs & (quint32(1) << bit)) != 0;
}

// Copies of one list share their data: equal without reading it.
bool egales(const QStringList& a, const QStringList& b)
{
    return a.constData() == b.constData() || a == b;
}

// Each value read back from its packed bytes; false when they cannot be one.
bool decoder(QByteArrayView octets, QString& texte)
{
    // A null text and an empty one both pack to no byte, so they read back alike.
    texte = QString::fromUtf8(octets);
    return true;
}
bool decoder(QByteArrayView octets, bool& drapeau)
{
    if (octets.size() != 1)
        return false;
    drapeau = octets.front() != 0;
    return true;
}
// The length alone tells the cases apart: 0 bytes for no date, 1 for an invalid date, 8 for a
// valid one. Another length is refused.
bool decoder(QByteArrayView octets, std::optional<QDateTime>& date)
{
    qint64 millisecondes = 0;
    if (octets.isEmpty())
        date.reset();
    else if (octets.size() == 1)
        date = QDateTime();
    else if (octets.size() == qsizetype(sizeof(millisecondes))) {
        // Copied rather than cast, since the bytes follow texts of any length and may not be
        // aligned for a qint64.
        std::memcpy(&millisecondes, octets.data(), sizeof(millisecondes));
        // The instant is kept, not the zone: 14:00 at UTC+2 comes back as 12:00 UTC.
        date = QDateTime::fromMSecsSinceEpoch(millisecondes, Qt::UTC);
    } else
        return false;
    return true;
}

// A block's table read once, and the packed bytes of each value through it.
class Bloc {
public:
    // Keeps a view into `bloc`, which must outlive this reader. A block shorter than its table,
    // such as the empty one of a snapshot holding only lists, leaves `donnees` null, and octets()
    // then answers none for each bit.
    explicit Bloc(const QByteArray& bloc)
    {
        if (bloc.size() < tailleDeLaTable)
            return;
        std::memcpy(fins.data(), bloc.constData(), sizeof(fins));
        donnees = QByteArrayView(bloc).sliced(tailleDeLaTable);
    }

    // The bytes of the value of `bit`; none when the block holds no such value (or is damaged).
    [[nodiscard]] std::optional<QByteArrayView> octets(int bit) const
    {
        // A bit not held in a filled block has the same end as the bit before and gives an empty
        // view, not none, just like a held empty text. Callers therefore check the mask with
        // tenu() first.
        if (bit < 0 || bit >= nombreDeChamps || donnees.isNull())
            return std::nullopt;
        const quint32 debut = bit > 0 ? fins[size_t(bit - 1)] : 0;
        const quint32 fin = fins[size_t(bit)];
        // Ends that run backwards or past the data would make sliced() read outside the block.
        if (debut > fin || qsizetype(fin) > donnees.size())
            return std::nullopt;
        return donnees.sliced(qsizetype(debut), qsizetype(fin - debut));
    }

    // The value of `bit` read back into `valeur`; false when the block holds none.
    template <class T>
    bool lire(int bit, T& valeur) const
    {
        const std::optional<QByteArrayView> lus = octets(bit);
        return lus && decoder(*lus, valeur);
    }

private:
    std::array<quint32, nombreDeChamps> fins{};
    QByteArrayView donnees;
};

// One block of the bytes `octets(bit)` gives for each bit of `champs`: in one allocation, or laid
// in `reserve`.
template <class Octets>
QByteArray assembler(quint32 champs, const Octets& octets, EtatAvantLot::Reserve* reserve)
{
    // No table is written for an empty mask, so a snapshot without packed values costs no
    // allocation here.
    if (champs == 0)
        return {};
    std::array<quint32, nombreDeChamps> fins{};
    qsizetype fin = 0;
    // Bits not held repeat the previous end. With titre "Été" (5 bytes) and city "Oslo" (4 bytes,
    // bit 10), the ends of bits 0 to 9 are 5, those of bits 10 to 27 are 9, and the block takes
    // 112 + 9 = 121 bytes.
    for (int bit = 0; bit < nombreDeChamps; ++bit) {
        if (tenu(champs, bit))
            fin += octets(bit).size();
        fins[size_t(bit)] = quint32(fin);
    }
    QByteArray bloc;
    char* ou = nullptr;
    if (reserve != nullptr) {
        ou = reserve->place(tailleDeLaTable + fin);
        // fromRawData neither copies nor owns: the bytes are written through `ou` below, and
        // copies of the snapshot keep pointing into the reserve.
        bloc = QByteArray::fromRawData(ou, tailleDeLaTable + fin);
    } else {
        // Leaving it uninitialized works because the table and the values written below cover
        // exactly this size.
        bloc = QByteArray(tailleDeLaTable + fin, Qt::Uninitialized);
        ou = bloc.data();
    }
    std::memcpy(ou, fins.data(), sizeof(fins));
    ou += tailleDeLaTable;
    for (int bit = 0; bit < nombreDeChamps; ++bit) {
        if (!tenu(champs, bit))
            continue;
        // This second call must give the same size as in the first pass, on which the allocation
        // was based.
        const QByteArrayView valeur = octets(bit);
        // An empty view may have a null pointer, which memcpy does not accept even for zero bytes.
        if (!valeur.isEmpty())
            std::memcpy(ou, valeur.data(), size_t(valeur.size()));
        ou += valeur.size();
    }
    return bloc;
}

// The packed bytes of the values a capture reads, written one after the other into a buffer kept
// from one capture to the next: once grown, it allocates nothing, and the block made from it is
// the capture's only allocation.
class Emballage {
public:
    // The old ends stay in `fins`; emballer closes each of the 28 bits again, in ascending order,
    // before they are read.
    void vider() { taille = 0; }
    // The end of the bytes of the value of `bit`: those written since the value before.
    void fermer(int bit) { fins[size_t(bit)] = quint32(taille); }
    // The view points into the buffer: a later write may move it, and the next capture on this
    // thread overwrites it.
    [[nodiscard]] QByteArrayView octets(int bit) const
    {
        const quint32 debut = bit > 0 ? fins[size_t(bit - 1)] : 0;
        return QByteArrayView(tampon.data() + debut, qsizetype(fins[size_t(bit)] - debut));
    }

    // requiredSpace gives an upper bound, so `taille` advances only by the bytes really encoded.
    void ecrire(const QString& texte)
    {
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* debut = place(utf8.requiredSpace(texte.size()));
        taille += utf8.appendToBuffer(debut, texte) - debut;
    }
    // The explicit length keeps the zero byte, which would otherwise end the literal and leave an
    // empty value.
    void ecrire(bool drapeau) { ecrire(QByteArrayView(drapeau ? "\1" : "\0", 1)); }
    void ecrire(const std::optional<QDateTime>& date)
    {
        if (date && date->isValid()) {
            const qint64 millisecondes = date->toMSecsSinceEpoch();
            ecrire(QByteArrayView(reinterpret_cast<const char*>(&millisecondes), sizeof(millisecondes)));
        } else if (date) {
            ecrire(QByteArrayView("\0", 1));
        }
    }
    void ecrire(QByteArrayView octets)
    {
        if (!octets.isEmpty())
            std::memcpy(place(octets.size()), octets.data(), size_t(octets.size()));
        taille += octets.size();
    }

private:
    // Room for `nombre` more bytes at the end of those written.
    char* place(qsizetype nombre)
    {
        // Grows to at least double, so repeated writes seldom reallocate: with 90 bytes used of
        // 100, asking for 20 more gives 200.
        if (qsizetype(tampon.size()) < taille + nombre)
            tampon.resize(size_t(std::max(taille + nombre, 2 * qsizetype(tampon.size()))));
        return tampon.data() + taille;
    }

    std::vector<char> tampon;
    qsizetype taille = 0;
    std::array<quint32, nombreDeChamps> fins{};
};

// Reads the values of `champs` of the photo: packed into `emballage`, the lists into `listes`.
void emballer(const Photo& photo, quint32 champs, Emballage& emballage, std::array<QStringList, 3>& listes)
{
    emballage.vider();
    const auto lireLes = [&](const auto& cles, int premier) {
        for (qsizetype i = 0; i < cles.size(); ++i) {
            if (tenu(champs, premier + int(i)))
                emballage.ecrire((photo.*cles[i].lire)());
            // Closed even when the value is not held; otherwise the bit would keep its end from an
            // earlier capture.
            emballage.fermer(premier + int(i));
        }
    };
    lireLes(EtatAvantLot::clesTextes(), 0);
    lireLes(EtatAvantLot::clesBooleens(), EtatAvantLot::premierBooleen);
    // The lists as the photo holds them: their data is shared, not copied.
    for (qsizetype i = 0; i < EtatAvantLot::clesListes().size(); ++i) {
        if (tenu(champs, EtatAvantLot::premiereListe + int(i)))
            listes[size_t(i)] = (photo.*EtatAvantLot::clesListes()[i].lire)();
        emballage.fermer(EtatAvantLot::premiereListe + int(i));
    }
    if (tenu(champs, EtatAvantLot::bitDeLaDate))
        emballage.ecrire(photo.dateTaken());
    emballage.fermer(EtatAvantLot::bitDeLaDate);
    if (tenu(champs, EtatAvantLot::bitDesAutresLangues))
        emballage.ecrire(QByteArrayView(photo.autresLangues()));
    emballage.fermer(EtatAvantLot::bitDesAutresLangues);
}

// Main thread's (the snapshots are taken there), one a thread all the same.
Emballage& emballageDuFil()
{
    // Each capture on the thread reuses this buffer, so a block must be assembled before the next
    // emballer call.
    thread_local Emballage emballage;
    return emballage;
}

} // namespace

char* EtatAvantLot::Reserve::place(qsizetype taille)
{
    constexpr qsizetype tailleDUnePiece = qsizetype(1) << 20;
    // A request that does not fit abandons the rest of the current piece. Three blocks of 300,000
    // bytes leave 148,576 of the 1,048,576; a fourth opens a new piece. A request above that size
    // gets a piece of its own, and earlier blocks never move.
    if (libres < taille) {
        const qsizetype piece = std::max(taille, tailleDUnePiece);
        pieces.push_back(std::make_unique_for_overwrite<char[]>(size_t(piece)));
        suivante = pieces.back().get();
        libres = piece;
    }
    char* ici = suivante;
    suivante += taille;
    libres -= taille;
    return ici;
}

EtatAvantLot EtatAvantLot::capturer(const Photo& photo, quint32 champs, Reserve* reserve)
{
    EtatAvantLot etat;
    // Bits beyond the 28 known ones are dropped here, as they have no row and no end in the table.
    etat.champs = champs & tousLesChamps;
    Emballage& emballage = emballageDuFil();
    emballer(photo, etat.champs, emballage, etat.listes);
    etat.valeurs = assembler(
        etat.champs & ~lesListes, [&](int bit) { return emballage.octets(bit); }, reserve);
    return etat;
}

EtatAvantLot EtatAvantLot::capturerLesChangements(const Photo& photo, const EtatAvantLot& avant, Reserve* reserve)
{
    Emballage& emballage = emballageDuFil();
    std::array<QStringList, 3> listes;
    emballer(photo, avant.champs, emballage, listes);
    const Bloc bloc(avant.valeurs);
    EtatAvantLot changes;
    // A new snapshot starts with every bit set, so the mask is cleared before the changed bits are
    // added.
    changes.champs = 0;
    for (int bit = 0; bit < nombreDeChamps; ++bit) {
        if (!tenu(avant.champs, bit))
            continue;
        // Packed bytes are compared directly, without decoding; a value that cannot be located in
        // the earlier block counts as changed. If only city differs, the mask ends as 1 << 10.
        const bool change = tenu(lesListes, bit)
            ? !egales(listes[size_t(bit - premiereListe)], avant.listes[size_t(bit - premiereListe)])
            : bloc.octets(bit) != emballage.octets(bit);
        if (change)
            changes.champs |= quint32(1) << bit;
    }
    changes.valeurs = assembler(
        changes.champs & ~lesListes, [&](int bit) { return emballage.octets(bit); }, reserve);
    // Only changed lists are copied, keeping the rule that a list not held stays empty.
    for (size_t i = 0; i < listes.size(); ++i)
        if (tenu(changes.champs, premiereListe + int(i)))
            changes.listes[i] = listes[i];
    return changes;
}

void EtatAvantLot::restaurerDans(Photo& photo, quint32 seulement) const
{
    const quint32 aPoser = champs & seulement;
    const Bloc bloc(valeurs);
    const auto poserLes = [&]<class T>(const QList<Propriete<T>>& cles, int premier) {
        for (qsizetype i = 0; i < cles.size(); ++i) {
            T valeur{};
            // The setter runs only once the value has been read back, so an unreadable one leaves
            // the photo's value alone instead of setting a default.
            if (tenu(aPoser, premier + int(i)) && bloc.lire(premier + int(i), valeur))
                (photo.*cles[i].poser)(valeur);
        }
    };
    poserLes(clesTextes(), 0);
    poserLes(clesBooleens(), premierBooleen);
    for (qsizetype i = 0; i < clesListes().size(); ++i)
        if (tenu(aPoser, premiereListe + int(i)))
            (photo.*clesListes()[i].poser)(listes[size_t(i)]);
    std::optional<QDateTime> date;
    if (tenu(aPoser, bitDeLaDate) && bloc.lire(bitDeLaDate, date))
        photo.setDateTaken(date);
    if (tenu(aPoser, bitDesAutresLangues)) {
        const std::optional<QByteArrayView> autresLangues = bloc.octets(bitDesAutresLangues);
        if (autresLangues && QByteArrayView(photo.autresLangues()) != *autresLangues)
            photo.setAutresLangues(autresLangues->toByteArray());
    }
}

// Not symmetric: with bits 0 and 10 held here and 10 and 12 in `autre`, bit 0 is reported, bit 10
// only if its values differ, bit 12 not at all.
quint32 EtatAvantLot::champsDifferents(const EtatAvantLot& autre) const
{
    // A value held on one side only counts as different; one held on both compares its bytes.
    quint32 differents = champs & ~autre.champs;
    const Bloc mien(valeurs);
    const Bloc sien(autre.valeurs);
    for (int bit = 0; bit < nombreDeChamps; ++bit) {
        if (!tenu(champs & autre.champs, bit))
            continue;
        if (tenu(lesListes, bit)) {
            const QStringList& mienne = listes[size_t(bit - premiereListe)];
            const QStringList& sienne = autre.listes[size_t(bit - premiereListe)];
            if (!egales(mienne, sienne))
                differents |= quint32(1) << bit;
            continue;
        }
        const std::optional<QByteArrayView> miens = mien.octets(bit);
        const std::optional<QByteArrayView> siens = sien.octets(bit);
        // A value unreadable on either side counts as different.
        if (!miens || !siens || *miens != *siens)
            differents |= quint32(1) << bit;
    }
    return differents & champs;
}

bool EtatAvantLot::restaurer(const QHash<QUuid, EtatAvantLot>& etats, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    identifiants.reserve(etats.size());
    for (auto it = etats.cbegin(); it != etats.cend(); ++it)
        identifiants.insert(it.key());
    // An empty map skips the fetch, but the save below still runs.
    const QList<std::shared_ptr<Photo>> photos = identifiants.isEmpty()
        ? QList<std::shared_ptr<Photo>>()
        : photosAvecIdentifiants(identifiants, contexte).valeurOu({});
    for (const std::shared_ptr<Photo>& photo : photos) {
        const auto etat = etats.constFind(photo->identifier());
        if (etat != etats.cend())
            etat->restaurerDans(*photo);
    }
    return Enregistrement::save(contexte);
}
