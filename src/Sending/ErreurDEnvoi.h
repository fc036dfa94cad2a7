// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ProtocoleDEnvoi.h"

#include <QString>

#include <cstdint>
#include <optional>

// The one error the transfer layers throw. Callers decide on retries and on stopping by the case
// alone and show message() to the user.
class ErreurDEnvoi {
public:
    enum class Cas : std::uint8_t {
        hoteInconnu,           // texte(): the host-key fingerprint the server presented
        dossierIntrouvable,    // texte(): the remote folder or bucket
        accesRefuse,           // texte(): the server's reason, possibly empty
        reseau,                // texte(): how the connection failed, possibly empty
        tailleDifferente,      // attendue() local size, distante() remote size (0 when absent)
        cleIllisible,          // texte(): what is wrong with the private key, possibly empty
        protocoleIndisponible, // protocole(): no factory is registered for it
        autre,                 // texte(): a complete sentence, shown as it is
        injoignable,
        identifiantsRefuses,
        certificatRefuse,
        espaceInsuffisant,
        annule,
    };

    static ErreurDEnvoi hoteInconnu(const QString& empreinte) { return {Cas::hoteInconnu, empreinte}; }
    static ErreurDEnvoi dossierIntrouvable(const QString& dossier) { return {Cas::dossierIntrouvable, dossier}; }
    static ErreurDEnvoi accesRefuse(const QString& raison = {}) { return {Cas::accesRefuse, raison}; }
    static ErreurDEnvoi reseau(const QString& comment = {}) { return {Cas::reseau, comment}; }
    static ErreurDEnvoi tailleDifferente(qint64 attendue, qint64 distante);
    static ErreurDEnvoi cleIllisible(const QString& detail = {}) { return {Cas::cleIllisible, detail}; }
    static ErreurDEnvoi protocoleIndisponible(ProtocoleDEnvoi protocole);
    static ErreurDEnvoi autre(const QString& phrase) { return {Cas::autre, phrase}; }
    static ErreurDEnvoi injoignable() { return {Cas::injoignable, {}}; }
    static ErreurDEnvoi identifiantsRefuses() { return {Cas::identifiantsRefuses, {}}; }
    static ErreurDEnvoi certificatRefuse() { return {Cas::certificatRefuse, {}}; }
    static ErreurDEnvoi espaceInsuffisant() { return {Cas::espaceInsuffisant, {}}; }
    static ErreurDEnvoi annule() { return {Cas::annule, {}}; }

    // A file sent to `chemin` finds a folder of that name on the server, which a send never
    // replaces: `autre`, naming the file and the folder.
    static ErreurDEnvoi nomPrisParUnDossier(const QString& chemin);
    // The same where the folder has the hidden provisional path `provisoire` that the file sent to
    // `chemin` is uploaded under: `autre`, naming the file and that folder.
    static ErreurDEnvoi nomProvisoirePrisParUnDossier(const QString& chemin, const QString& provisoire);
    // The file sent to `chemin` is whole on the server, but only under the provisional path
    // `provisoire`, the server having refused the rename: `autre`, naming both.
    static ErreurDEnvoi sousUnNomProvisoire(const QString& chemin, const QString& provisoire);
    // The server, which replaces a file in one step, refused to replace the file at `chemin`: that
    // file stays as it was and the copy sent is removed. `raison`: the server's words, possibly
    // empty. `autre`, naming the file.
    static ErreurDEnvoi remplacementRefuse(const QString& chemin, const QString& raison);

    // The server stopped answering in the middle of an exchange (a transfer below its floor speed,
    // a small reply that never ended): `reseau`, which the send queue tries again, with a sentence
    // of its own.
    static ErreurDEnvoi sansReponse();
    // The same once the server has been asked again and said nothing either: `autre`, not tried
    // again, the same sentence.
    static ErreurDEnvoi toujoursSansReponse();
    // A server that answers it is unavailable or overloaded for now (HTTP 502, 503, 504): `reseau`,
    // tried again, saying so with the status.
    static ErreurDEnvoi serveurIndisponible(long statut);
    // The server answered that it gave the file at `provisoire` the name of `chemin`, and did not:
    // `autre`, naming the file.
    static ErreurDEnvoi renommageSansEffet(const QString& chemin);
    // The same error, saying that the hidden copy sent stays on the server under the provisional
    // path `provisoire` (its removal failed). The case is kept; a refused replace says it instead of
    // "la copie envoyée est retirée".
    [[nodiscard]] ErreurDEnvoi avecCopieRestante(const QString& provisoire) const;

    [[nodiscard]] Cas cas() const { return cas_; }
    [[nodiscard]] const QString& texte() const { return texte_; }
    [[nodiscard]] qint64 attendue() const { return attendue_; }
    [[nodiscard]] qint64 distante() const { return distante_; }
    [[nodiscard]] ProtocoleDEnvoi protocole() const { return protocole_; }

    // The same error, `ancien` replaced by `nouveau` in its text (a path named in it).
    [[nodiscard]] ErreurDEnvoi remplacer(const QString& ancien, const QString& nouveau) const;

    // The user text, in the interface language.
    [[nodiscard]] QString message() const;

    // The same case with the same payload.
    bool operator==(const ErreurDEnvoi&) const = default;

private:
    ErreurDEnvoi(Cas cas, const QString& texte) : cas_(cas), texte_(texte) {}
    // The sentence of the case alone.
    [[nodiscard]] QString phrase() const;

    Cas cas_;
    QString texte_;
    qint64 attendue_ = 0;
    qint64 distante_ = 0;
    ProtocoleDEnvoi protocole_ = ProtocoleDEnvoi::sftp;
    // A refused replace: the file and the server's words.
    struct Remplacement {
        QString chemin;
        QString raison;
        bool operator==(const Remplacement&) const = default;
    };
    std::optional<Remplacement> remplacement_;
    // Whether texte_ is the whole sentence, whatever the case.
    bool phraseEntiere_ = false;
    QString copieRestante_;
};
