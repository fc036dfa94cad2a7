// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <optional>

// Images in memory under text keys, within a count and a total cost: storing past either limit
// drops the least recently used entries first (a lookup counts as a use). An entry that costs
// more than the whole limit is not kept. Not locked: its owner guards it.
class CacheACout {
public:
    CacheACout(qsizetype limiteDEntrees, qint64 limiteDeCout);

    // The cost of an image: 4 bytes per pixel; `siVide` for a null image.
    [[nodiscard]] static qint64 cout(const QImage& image, qint64 siVide);

    [[nodiscard]] std::optional<QImage> objet(const QString& cle);
    // Without touching the order of use.
    [[nodiscard]] bool contient(const QString& cle) const;
    void ranger(const QString& cle, const QImage& image, qint64 cout);
    void retirer(const QString& cle);
    void toutRetirer();

    [[nodiscard]] qsizetype nombre() const { return index.size(); }
    [[nodiscard]] qint64 coutTotal() const { return total; }

private:
    struct Entree {
        QString cle;
        QImage image;
        qint64 cout;
    };
    using Liste = std::list<Entree>;

    void retirer(Liste::iterator entree);

    qsizetype limiteDEntrees;
    qint64 limiteDeCout;
    qint64 total = 0;
    Liste entrees; // the most recently used first
    QHash<QString, Liste::iterator> index;
};
