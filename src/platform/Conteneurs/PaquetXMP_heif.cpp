// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/LecteurDeBoite.h"
#include "platform/Conteneurs/Octets.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace PaquetXMP {

namespace {

// Finds the XMP packet of a HEIF file through its boxes, and rewrites it. elementHEIF() goes from
// `meta` to `iinf` for the item's number, then to `iloc` for its byte range and the positions of
// the fields that give it. remplacerHEIF() writes through those positions: in place when the new
// packet fits, else in a new `mdat` at the end. Either way the result is parsed again before it is
// returned. The recorded positions hold only for the array they were read from.
constexpr qint64 maximum32 = 0xFFFFFFFF;

// Whether the packet keeps clear of the bytes that lead to it: the header of every top-level
// box, `ftyp` and `meta` (whose boxes locate the item). Item data may lie in the body of `idat`
// only, and must when `idat` is where it is built. Rewritten in place, a packet lying over them
// would break the boxes through which it is found again.
bool aLEcart(
    const PlageDOctets& paquet, const QList<Boite>& racine, const Boite& meta, const Boite* idat, bool dansLeFichier)
{
    // The packet must lie wholly inside the body; one that starts in `idat` and runs past its end
    // does not count.
    const bool dansIdat = idat && paquet.debut >= idat->corps && paquet.fin <= idat->fin;
    if (!dansLeFichier)
        return dansIdat;
    const Boite* ftyp = premiere(racine, QLatin1String("ftyp"));
    for (const Boite& boite : racine) {
        // Boxes in one list start at distinct offsets, so equal starts mean the same box. For any
        // other box only the header is forbidden: one at 100 with an 8-byte header forbids 100 to
        // 108.
        const bool toute = (ftyp && boite.debut == ftyp->debut) || boite.debut == meta.debut;
        const PlageDOctets interdite{boite.debut, toute ? boite.fin : boite.corps};
        // `idat` is a child of `meta`, so a packet in its body overlaps `meta` and needs this
        // exception.
        if (paquet.chevauche(interdite) && !(boite.debut == meta.debut && dansIdat))
            return false;
    }
    return true;
}

// The bytes of the former packet that no item locates any more become spaces, so that no reader
// that looks for packets in the bytes finds the old one. Nothing is cleared when another item's
// bytes are not all known or lie among them.
void effacer(QByteArray& fichier, const PlageDOctets& ancien, const ElementHEIF& element)
{
    if (ancien.taille() <= 0 || !element.autresElements)
        return;
    // Every range is checked before a byte is changed. An item of unknown place is listed as 0 to
    // the largest offset, which overlaps any former packet and so prevents the clearing.
    for (const PlageDOctets& autre : *element.autresElements) {
        if (autre.chevauche(ancien))
            return;
    }
    std::fill(fichier.begin() + ancien.debut, fichier.begin() + ancien.fin, ' ');
}

// The rebuilt file, once its packet is found again exactly where it was written.
ResultatDeFormat<QByteArray> relu(const QByteArray& nouveau, const QByteArray& paquet)
{
    // elementHEIF() has checked the range against the array, so the slice stays inside it.
    const auto element = elementHEIF(nouveau);
    if (!element || nouveau.sliced(element->paquet.debut, element->paquet.taille()) != paquet)
        return EchecDeFormat::resultatInvalide;
    return nouveau;
}

} // namespace

std::optional<qint64> numeroDeLElementXMP(const QByteArray& fichier, const Boite& iinf)
{
    LecteurDeBoite entete(fichier, iinf.corps, iinf.fin);
    const auto version = entete.lire(4);
    if (!version)
        return std::nullopt;
    // The version is the top byte of the first four. The entry count is skipped, not read: the
    // entries are walked as boxes up to the end of `iinf`.
    const qint64 largeurDuCompte = (*version >> 24) == 0 ? 2 : 4;
    for (const Boite& infe : boites(fichier, iinf.corps + 4 + largeurDuCompte, iinf.fin)) {
        if (infe.type != QLatin1String("infe"))
            continue;
        LecteurDeBoite lecteur(fichier, infe.corps, infe.fin);
        const auto versionEtDrapeaux = lecteur.lire(4);
        // Entries before version 2 carry no four-character item type to compare.
        if (!versionEtDrapeaux || (*versionEtDrapeaux >> 24) < 2)
            continue;
        const auto numero = lecteur.lire((*versionEtDrapeaux >> 24) == 2 ? 2 : 4);
        const auto protection = lecteur.lire(2);
        const qint64 debutDuType = lecteur.position();
        // Reading the type moves the reader past it, and its success proves that the four bytes
        // sliced below lie inside the entry.
        if (!numero || !protection || !lecteur.lire(4))
            continue;
        if (QByteArrayView(fichier).sliced(debutDuType, 4) != "mime")
            continue;
        // The content type follows the name, so the name has to be consumed first, even when it is
        // empty.
        qint64 position = lecteur.position();
        (void)chaineTerminee(fichier, position, infe.fin); // the item's name
        if (chaineTerminee(fichier, position, infe.fin) == QLatin1String("application/rdf+xml"))
            return numero;
    }
    return std::nullopt;
}

QList<Boite> boites(const QByteArray& fichier, qint64 debut, qint64 fin)
{
    QList<Boite> liste;
    qint64 p = debut;
    // Requiring `fin` within the file and 8 bytes left makes the header reads below valid. Each
    // accepted box is at least 8 bytes long, so the walk always ends.
    while (p >= 0 && fin - p >= 8 && fin <= fichier.size()) {
        Boite boite;
        boite.debut = p;
        boite.type = QString::fromUtf8(QByteArrayView(fichier).sliced(p + 4, 4));
        const qint64 taille = qint64(*Octets::entierGrandBoutiste(fichier, p, 4));
        if (taille == 0) {
            boite.corps = p + 8;
            boite.fin = fin;
            boite.jusquALaFin = true;
        } else if (taille == 1) {
            // A size of 1 means that the real size is in the 8 bytes after the type. Below 16 it
            // would not even cover its own header, and the checked sum refuses one that overflows.
            const auto grande = fin - p >= 16 ? Octets::positionGrandBoutiste(fichier, p + 8, 8) : std::nullopt;
            const auto finDeLaBoite = grande && *grande >= 16 ? Octets::somme(p, *grande) : std::nullopt;
            if (!finDeLaBoite)
                break;
            boite.corps = p + 16;
            boite.fin = *finDeLaBoite;
        } else if (taille >= 8) {
            boite.corps = p + 8;
            boite.fin = p + taille;
        } else {
            break;
        }
        // A box that overruns its parent is dropped rather than shortened, and nothing after it is
        // read.
        if (boite.fin > fin)
            break;
        liste.append(boite);
        p = boite.fin;
    }
    return liste;
}

QString chaineTerminee(const QByteArray& fichier, qint64& position, qint64 fin)
{
    fin = std::min(fin, qint64(fichier.size()));
    if (position < 0 || position >= fin)
        return {};
    const char* debut = fichier.constData() + position;
    const auto* nul = static_cast<const char*>(std::memchr(debut, 0, size_t(fin - position)));
    const qint64 finDuTexte = nul ? position + (nul - debut) : fin;
    const QString texte = QString::fromUtf8(QByteArrayView(fichier).sliced(position, finDuTexte - position));
    // With a start of 10, an end of 14 and a NUL at 12, the text is 2 bytes and the position
    // becomes 13. Without a NUL it becomes 14, and a further call returns an empty text.
    position = std::min(finDuTexte + 1, fin);
    return texte;
}

ResultatDeFormat<ElementHEIF> elementHEIF(const QByteArray& fichier)
{
    const QList<Boite> racine = boites(fichier, 0, fichier.size());
    const Boite* meta = premiere(racine, QLatin1String("meta"));
    if (!meta)
        return EchecDeFormat::introuvable;
    // The children of `meta` begin after its 4 bytes of version and flags.
    const QList<Boite> enfants = boites(fichier, meta->corps + 4, meta->fin);
    const Boite* iinf = premiere(enfants, QLatin1String("iinf"));
    if (!iinf)
        return EchecDeFormat::introuvable;
    const auto numeroXMP = numeroDeLElementXMP(fichier, *iinf);
    if (!numeroXMP)
        return EchecDeFormat::introuvable;

    const Boite* iloc = premiere(enfants, QLatin1String("iloc"));
    if (!iloc)
        return EchecDeFormat::introuvable;
    // The six bytes cover the four reads that follow (1, 3, 1 and 1), which is why their results
    // are used unchecked.
    if (iloc->fin - iloc->corps < 6)
        return EchecDeFormat::structureInvalide;
    LecteurDeBoite lecteur(fichier, iloc->corps, iloc->fin);
    const int version = int(*lecteur.lire(1));
    (void)lecteur.lire(3); // flags
    // Each byte packs two widths: 0x44 gives 4-byte offsets and 4-byte lengths. A width of 0 means
    // that the field is absent; reading it gives 0 and consumes nothing.
    const int largeurs = int(*lecteur.lire(1));
    const int autresLargeurs = int(*lecteur.lire(1));
    const int largeurDecalage = largeurs >> 4;
    const int largeurLongueur = largeurs & 0x0F;
    const int largeurBase = autresLargeurs >> 4;
    const int largeurIndex = version == 0 ? 0 : autresLargeurs & 0x0F;
    const int largeurNumero = version < 2 ? 2 : 4;
    const auto nombre = lecteur.lire(largeurNumero);
    if (!nombre)
        return EchecDeFormat::structureInvalide;
    if (*nombre == 0)
        return EchecDeFormat::introuvable;

    const Boite* idat = premiere(enfants, QLatin1String("idat"));
    std::optional<ElementHEIF> trouve;
    QList<PlageDOctets> autres;
    // Turns false when the table breaks off after the XMP item was found. The packet can still be
    // replaced, but its former bytes are then left uncleared.
    bool autresConnus = true;
    for (qint64 i = 0; i < *nombre; ++i) {
        qint64 champBase = 0;
        const auto numero = lecteur.lire(largeurNumero);
        const auto methode = version == 0 ? std::optional<qint64>(0) : lecteur.lire(2);
        const auto reference = lecteur.lire(2);
        const auto base = lecteur.lireChamp(largeurBase, champBase);
        const auto etendues = lecteur.lire(2);
        // A failed read makes the later ones fail too, so the entry is judged once, after all its
        // fields. Before the XMP item is found, a broken entry is fatal.
        if (!numero || !methode || !reference || !base || !etendues) {
            if (!trouve)
                return EchecDeFormat::structureInvalide;
            autresConnus = false;
            break;
        }
        const int construction = int(*methode & 0x0F);
        ElementHEIF element;
        qint64 decalage = 0;
        qint64 longueur = 0;
        bool lisible = true;
        // The field positions are overwritten at each extent. That is harmless for the XMP item,
        // which is accepted below only with a single extent.
        for (qint64 e = 0; e < *etendues && lisible; ++e) {
            const auto index = lecteur.lire(largeurIndex);
            const auto d = lecteur.lireChamp(largeurDecalage, element.champDecalage);
            const auto l = lecteur.lireChamp(largeurLongueur, element.champLongueur);
            lisible = index && d && l;
            if (!lisible)
                break;
            decalage = *d;
            longueur = *l;
            // The XMP item's own bytes must not count as another item's, or clearing would never
            // happen. A second entry with the same number does count, since `trouve` is then set.
            if (*numero == *numeroXMP && !trouve)
                continue;
            // Where another item's bytes lie; one of unknown place or length counts as the whole file.
            const auto debut = construction == 0 ? Octets::somme(*base, decalage)
                : construction == 1 && idat      ? Octets::somme(idat->corps + *base, decalage)
                                                 : std::nullopt;
            const auto fin = debut && longueur > 0 ? Octets::somme(*debut, longueur) : std::nullopt;
            if (*reference != 0)
                continue; // bytes of another file
            if (fin)
                autres.append({*debut, *fin});
            else
                autres.append({0, std::numeric_limits<qint64>::max()});
        }
        if (!lisible) {
            if (!trouve)
                return EchecDeFormat::structureInvalide;
            autresConnus = false;
            break;
        }
        if (*numero != *numeroXMP || trouve)
            continue;

        // Without a length field there would be nowhere to write the new packet's size.
        if (*reference != 0 || *etendues != 1 || largeurLongueur == 0 || longueur < 1)
            return EchecDeFormat::introuvable; // an item layout this route does not handle
        std::optional<qint64> debut;
        // Method 0 counts from the start of the file: base 1000 and offset 24 give 1024. Method 1
        // counts from the body of `idat`.
        if (construction == 0) {
            debut = Octets::somme(*base, decalage);
        } else if (construction == 1) {
            if (!idat)
                return EchecDeFormat::introuvable;
            const auto corpsEtBase = Octets::somme(idat->corps, *base);
            debut = corpsEtBase ? Octets::somme(*corpsEtBase, decalage) : std::nullopt;
        } else {
            return EchecDeFormat::introuvable;
        }
        // This check must come before the end is computed below, as it proves that start plus
        // length does not overflow.
        if (!debut || !Octets::dansLesBornes(fichier, *debut, longueur))
            return EchecDeFormat::structureInvalide;
        element.paquet = {*debut, *debut + longueur};
        if (!aLEcart(element.paquet, racine, *meta, idat, construction == 0))
            return EchecDeFormat::structureInvalide;
        element.largeurDecalage = largeurDecalage;
        element.largeurLongueur = largeurLongueur;
        element.decalageDeBase = *base;
        element.champBase = champBase;
        element.largeurBase = largeurBase;
        element.dansLeFichier = construction == 0;
        // The loop goes on after the item is found, to gather the ranges of the items that follow.
        trouve = element;
    }
    if (!trouve)
        return EchecDeFormat::introuvable;
    if (autresConnus)
        trouve->autresElements = autres;
    return *trouve;
}

ResultatDeFormat<QByteArray> remplacerHEIF(const QByteArray& fichier, const QByteArray& paquet)
{
    const auto trouve = elementHEIF(fichier);
    if (!trouve)
        return trouve.echec();
    const ElementHEIF& element = *trouve;
    const qint64 n = paquet.size();
    const auto tient = [](qint64 valeur, int largeur) {
        // Two bytes hold values below 65536, and a width of 0 holds only 0. Widths of 8 and more
        // are answered first because the shift would overflow.
        return valeur >= 0 && (largeur >= 8 || valeur < (qint64(1) << (8 * largeur)));
    };

    if (n == 0)
        return EchecDeFormat::tropPetit; // an extent of length 0 would no longer locate the item
    QByteArray nouveau = fichier;
    // Replacing n bytes by n keeps the file's size, so every other offset stays right. A packet at
    // 100 to 300 replaced by 150 bytes leaves 250 to 300 to clear.
    if (n <= element.paquet.taille()) {
        nouveau.replace(element.paquet.debut, n, paquet);
        Octets::ecrireEntier(nouveau, element.champLongueur, quint64(n), element.largeurLongueur, false);
        effacer(nouveau, {element.paquet.debut + n, element.paquet.fin}, element);
        return relu(nouveau, paquet);
    }
    if (!element.dansLeFichier)
        return EchecDeFormat::nonExtensible;
    // The new place goes where the file keeps it: in the base offset when the item has one (other
    // readers take it alone), else in the extent offset.
    const qint64 nouveauDebut = fichier.size() + 8;
    // For a file of 5000 bytes the packet starts at 5008. A base of 1000 becomes 5008 with offset
    // 0; with a base of 0, the offset becomes 5008.
    const bool parLaBase = element.largeurBase > 0 && element.decalageDeBase != 0;
    const qint64 nouvelleBase = parLaBase ? nouveauDebut : element.decalageDeBase;
    const qint64 nouveauDecalage = parLaBase ? 0 : nouveauDebut - element.decalageDeBase;
    // Every value is checked against its field's width before anything is written, since
    // ecrireEntier() would silently cut off the high bytes. The box size, header included, must
    // fit 32 bits.
    if ((!parLaBase && element.largeurDecalage < 1) || !tient(n, element.largeurLongueur) || n + 8 > maximum32
        || !tient(nouveauDecalage, element.largeurDecalage) || !tient(nouvelleBase, element.largeurBase))
        return EchecDeFormat::tropGrand;

    // A last box that runs "to the end of the file" would take in the box appended after it:
    // it gets its size written out first.
    const QList<Boite> racine = boites(fichier, 0, fichier.size());
    if (!racine.isEmpty() && racine.last().jusquALaFin) {
        const qint64 taille = racine.last().fin - racine.last().debut;
        if (taille > maximum32)
            return EchecDeFormat::tropGrand;
        // The size goes into the 4 bytes that held 0, so the header keeps its length and the box's
        // body does not move.
        Octets::ecrireEntier(nouveau, racine.last().debut, quint64(taille), 4, false);
    }
    // The size counts the 8 header bytes: 1000 bytes of packet give 1008. The array still has its
    // first length here, so the packet lands at `nouveauDebut`.
    nouveau.append(Octets::grandBoutiste32(quint32(n + 8))).append("mdat").append(paquet);
    // When the base carries the new place, this writes 0 over the old offset, which would
    // otherwise be added to it.
    if (element.largeurDecalage > 0)
        Octets::ecrireEntier(nouveau, element.champDecalage, quint64(nouveauDecalage), element.largeurDecalage, false);
    if (parLaBase)
        Octets::ecrireEntier(nouveau, element.champBase, quint64(nouvelleBase), element.largeurBase, false);
    Octets::ecrireEntier(nouveau, element.champLongueur, quint64(n), element.largeurLongueur, false);
    // The packet has moved as a whole, so its entire former range is offered for clearing.
    effacer(nouveau, element.paquet, element);
    return relu(nouveau, paquet);
}

} // namespace PaquetXMP
