// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/ImagePhotoshop.h"

#include "platform/Conteneurs/Octets.h"

#include <algorithm>
#include <optional>

namespace ImagePhotoshop {

namespace {

// Reads image resources, the embedded preview and the merged picture out of a Photoshop file held
// in memory. Each of these reads starts with lireLEntete, then crosses the length-prefixed
// sections with apresLaSection. ressources and apercu share parcourirLesRessources and differ in
// when their callback stops it, while composite steps over the resources and layers and decodes
// the pixel rows itself. Lengths taken from the file are checked against its size before the bytes
// they cover are read.
constexpr qint64 tailleDeLEntete = 26;
constexpr quint16 numeroDeLApercu = 1036;
constexpr qint64 enteteDeLApercu = 28; // format, sizes, bits and planes before the JFIF bytes
// Photoshop's own limit on each side; it also bounds the memory a damaged file can ask for.
constexpr quint64 coteMaximal = 300000;
// Bounds the area as well as the sides: 16384 × 16384 is exactly 2^28 and passes, while 300000 ×
// 300000 respects the side limit but is refused.
constexpr quint64 pixelsMaximaux = quint64(1) << 28;

// Raw header values, widened to 64 bits so that products of them do not overflow. Nothing has been
// checked for range here; composite does that before it allocates.
struct Entete {
    quint64 canaux = 0;
    quint64 hauteur = 0;
    quint64 largeur = 0;
    quint64 profondeur = 0;
    quint64 mode = 0;
};

ResultatDeFormat<Entete> lireLEntete(const QByteArray& f)
{
    if (!f.startsWith(QByteArray("8BPS\0\1", 6)))
        return EchecDeFormat::formatInattendu;
    const auto canaux = Octets::entierGrandBoutiste(f, 12, 2);
    const auto hauteur = Octets::entierGrandBoutiste(f, 14, 4);
    const auto largeur = Octets::entierGrandBoutiste(f, 18, 4);
    const auto profondeur = Octets::entierGrandBoutiste(f, 22, 2);
    const auto mode = Octets::entierGrandBoutiste(f, 24, 2);
    if (!canaux || !hauteur || !largeur || !profondeur || !mode)
        return EchecDeFormat::structureInvalide;
    return Entete{*canaux, *hauteur, *largeur, *profondeur, *mode};
}

// The offset after a section that opens with its 32-bit length.
std::optional<qint64> apresLaSection(const QByteArray& f, qint64 position)
{
    const auto longueur = Octets::positionGrandBoutiste(f, position, 4);
    if (!longueur)
        return std::nullopt;
    const auto fin = Octets::somme(position + 4, *longueur);
    if (!fin || *fin > f.size())
        return std::nullopt;
    return fin;
}

// Unpacks one PackBits row into `sortie`; false when the data runs short or overflows the row.
bool depaqueter(const char* donnees, qint64 taille, char* sortie, qint64 attendu)
{
    qint64 lu = 0;
    qint64 ecrit = 0;
    while (lu < taille && ecrit < attendu) {
        // The control byte is signed: 2 copies the next 3 bytes, -2 (0xFE) repeats the next byte 3
        // times, and -128 does nothing.
        const int n = static_cast<signed char>(donnees[lu++]);
        if (n >= 0) {
            const qint64 copie = n + 1;
            if (lu + copie > taille || ecrit + copie > attendu)
                return false;
            std::copy_n(donnees + lu, copie, sortie + ecrit);
            lu += copie;
            ecrit += copie;
        } else if (n != -128) {
            const qint64 repetition = 1 - n;
            if (lu >= taille || ecrit + repetition > attendu)
                return false;
            std::fill_n(sortie + ecrit, repetition, donnees[lu++]);
            ecrit += repetition;
        }
    }
    // A row that ends short is refused. Packed bytes left over once the row is full are ignored,
    // since the caller moves on by the length in its table.
    return ecrit == attendu;
}

} // namespace

namespace {

// Walks the image resources in file order, giving `voir` the number and data of each until it
// answers false. A failure when the section ends before that and cannot be walked to its end.
template <typename Fonction>
std::optional<EchecDeFormat> parcourirLesRessources(const QByteArray& f, Fonction voir)
{
    const auto entete = lireLEntete(f);
    if (!entete)
        return entete.echec();
    const auto debutDesRessources = apresLaSection(f, tailleDeLEntete);
    if (!debutDesRessources)
        return EchecDeFormat::structureInvalide;
    const auto fin = apresLaSection(f, *debutDesRessources);
    if (!fin)
        return EchecDeFormat::structureInvalide;
    qint64 position = *debutDesRessources + 4;
    // The smallest resource takes 12 bytes: signature 4, number 2, empty name 2, size 4. A shorter
    // remainder ends the walk without a failure. The signature itself is not checked.
    while (position + 12 <= *fin) {
        const auto numero = Octets::entierGrandBoutiste(f, position + 4, 2);
        const auto longueurDuNom = Octets::entierGrandBoutiste(f, position + 6, 1);
        if (!numero || !longueurDuNom)
            return EchecDeFormat::structureInvalide;
        // The name: its length byte and its bytes, padded to an even length.
        const qint64 nom = qint64(*longueurDuNom + 2) & ~qint64(1);
        const auto taille = Octets::positionGrandBoutiste(f, position + 6 + nom, 4);
        const qint64 donnees = position + 6 + nom + 4;
        // The data must end inside the resource section, not merely inside the file, or the walk
        // would run into the layers.
        if (!taille || !Octets::dansLesBornes(f, donnees, *taille) || donnees + *taille > *fin)
            return EchecDeFormat::structureInvalide;
        if (!voir(quint16(*numero), QByteArrayView(f).sliced(donnees, *taille)))
            return std::nullopt;
        // Odd data are followed by a padding byte: 5 bytes advance the walk by 6.
        position = donnees + ((*taille + 1) & ~qint64(1));
    }
    return std::nullopt;
}

} // namespace

// The callback never stops the walk, so duplicates are all returned in file order, and damage
// anywhere in the section fails the call even after a match. No match gives an empty list, not a
// failure.
ResultatDeFormat<QList<QByteArray>> ressources(const QByteArray& f, quint16 numero)
{
    QList<QByteArray> trouvees;
    const auto echec = parcourirLesRessources(f, [&](quint16 sien, QByteArrayView donnees) {
        if (sien == numero)
            trouvees.append(donnees.toByteArray());
        return true;
    });
    if (echec)
        return *echec;
    return trouvees;
}

ResultatDeFormat<QByteArray> apercu(const QByteArray& f)
{
    std::optional<QByteArray> trouve;
    const auto echec = parcourirLesRessources(f, [&](quint16 numero, QByteArrayView donnees) {
        if (numero == numeroDeLApercu)
            trouve = donnees.toByteArray();
        // Stops at the first preview, so damage behind it does not matter.
        return !trouve;
    });
    if (trouve) {
        // A resource no longer than its own header holds no image bytes.
        if (trouve->size() <= enteteDeLApercu)
            return EchecDeFormat::structureInvalide;
        return trouve->sliced(enteteDeLApercu);
    }
    // A walk that broke off reports its own failure; introuvable is kept for a section walked to
    // its end without a preview.
    return echec ? *echec : EchecDeFormat::introuvable;
}

ResultatDeFormat<Composite> composite(const QByteArray& f)
{
    const auto lu = lireLEntete(f);
    if (!lu)
        return lu.echec();
    const Entete& e = *lu;
    // Mode 1 is greyscale and mode 3 is RGB. Further channels, such as alpha, are allowed and left
    // out of the result.
    const bool gris = e.mode == 1 && e.canaux >= 1;
    const bool rvb = e.mode == 3 && e.canaux >= 3;
    if ((!gris && !rvb) || (e.profondeur != 8 && e.profondeur != 16))
        return EchecDeFormat::typeNonGere;
    if (e.largeur == 0 || e.hauteur == 0 || e.largeur > coteMaximal || e.hauteur > coteMaximal
        || e.largeur * e.hauteur > pixelsMaximaux)
        return EchecDeFormat::structureInvalide;

    std::optional<qint64> position = apresLaSection(f, tailleDeLEntete); // colour mode data
    // After the three sections the position is that of the compression field, where the merged
    // picture starts.
    for (int section = 0; section < 2 && position; ++section)            // resources, layers
        position = apresLaSection(f, *position);
    if (!position)
        return EchecDeFormat::structureInvalide;
    const auto compression = Octets::entierGrandBoutiste(f, *position, 2);
    // Only 0 (raw rows) and 1 (PackBits rows) are decoded; a field cut off by the end of the file
    // is damage, not an unsupported type.
    if (!compression || *compression > 1)
        return compression ? EchecDeFormat::typeNonGere : EchecDeFormat::structureInvalide;
    qint64 donnees = *position + 2;

    const qint64 largeur = qint64(e.largeur);
    const qint64 hauteur = qint64(e.hauteur);
    const qint64 octetsParLigne = largeur * qint64(e.profondeur / 8);
    const int canauxLus = gris ? 1 : 3;
    // The rows of every channel of the file, one after the other; only the first ones are kept.
    const qint64 lignes = hauteur * qint64(e.canaux);
    // May stay uninitialised because both branches below either fill it completely or return a
    // failure.
    QByteArray plans(octetsParLigne * hauteur * canauxLus, Qt::Uninitialized);
    if (*compression == 0) {
        // The channels are stored whole, one after another, so those wanted are simply the first
        // bytes.
        if (!Octets::dansLesBornes(f, donnees, octetsParLigne * hauteur * canauxLus))
            return EchecDeFormat::structureInvalide;
        std::copy_n(f.constData() + donnees, plans.size(), plans.data());
    } else {
        // The table covers every channel, including those not decoded: 10 rows of 4 channels take
        // 80 bytes, though an RGB picture then reads only 30 rows.
        qint64 suite = donnees + lignes * 2; // after the table of packed row lengths
        if (!Octets::dansLesBornes(f, donnees, lignes * 2))
            return EchecDeFormat::structureInvalide;
        for (qint64 ligne = 0; ligne < hauteur * canauxLus; ++ligne) {
            const auto taille = Octets::entierGrandBoutiste(f, donnees + ligne * 2, 2);
            if (!taille || !Octets::dansLesBornes(f, suite, qint64(*taille))
                || !depaqueter(
                    f.constData() + suite, qint64(*taille), plans.data() + ligne * octetsParLigne, octetsParLigne))
                return EchecDeFormat::structureInvalide;
            // The table's length, not the count of bytes consumed, locates the next row.
            suite += qint64(*taille);
        }
    }

    Composite image{largeur, hauteur, QByteArray(largeur * hauteur * 3, Qt::Uninitialized)};
    const qint64 pas = e.profondeur / 8; // 16-bit samples: the high byte comes first
    const qint64 plan = octetsParLigne * hauteur;
    char* sortie = image.rgb.data();
    for (qint64 pixel = 0; pixel < largeur * hauteur; ++pixel) {
        // Goes from separate planes to interleaved RGB; grey repeats plane 0 three times. At 16
        // bits and 100 × 10 pixels a plane takes 2000 bytes, so the green of pixel 5 is at 2000 +
        // 5 × 2 = 2010, and its low byte is dropped.
        for (int c = 0; c < 3; ++c)
            *sortie++ = plans[(gris ? 0 : c) * plan + pixel * pas];
    }
    return image;
}

} // namespace ImagePhotoshop
