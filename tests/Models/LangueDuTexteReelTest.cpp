// SPDX-License-Identifier: GPL-3.0-or-later
// The real recogniser on short metadata texts, as photo files and users write them.
#include "Models/Langues/LangueDuTexte.h"

#include <QMap>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs the real language recogniser on a table of short texts whose origin is known. reponseJuste
// turns an origin into the answer expected, bilans counts right and wrong answers for each origin,
// and the first test compares these counts with a minimum rate and a maximum number of errors. The
// second test runs the same table on several threads and expects the answers of a single one.
// Origins are finer than the languages the recogniser can return, because for some texts the right
// answer is no answer. Their order matters little, except that failure messages print it as a
// number.
enum class Origine { anglais, francais, allemand, espagnol, chinoisSimplifie, chinoisTraditionnel, japonais };

// What the recognition must answer for a text of this origin: Traditional Chinese and Japanese
// are none of the five languages.
std::optional<MetadataLanguage> reponseJuste(Origine origine)
{
    // There is no default case, so a compiler that checks switches can point out a new origin left
    // without an expected answer.
    switch (origine) {
    case Origine::anglais: return MetadataLanguage::anglais;
    case Origine::francais: return MetadataLanguage::francais;
    case Origine::allemand: return MetadataLanguage::allemand;
    case Origine::espagnol: return MetadataLanguage::espagnol;
    case Origine::chinoisSimplifie: return MetadataLanguage::chinois;
    // Both scripts share characters with Simplified Chinese. Answering Chinese for them counts as
    // an error, and staying silent counts as a right answer.
    case Origine::chinoisTraditionnel:
    case Origine::japonais: return std::nullopt;
    }
    // Reached only by a value outside the enumeration; it gives every path a return.
    return std::nullopt;
}

struct Echantillon {
    // Says where the text comes from, not what the recogniser should return; reponseJuste makes
    // that step.
    Origine origine;
    QString texte;
};

// Titles, captions and keywords.
const QList<Echantillon>& echantillons()
{
    using O = Origine;
    // Built at the first call and then shared by all callers, and the language guarantees that
    // this happens once even if several threads arrive together. There are 39 texts for each of
    // the four European languages and 24 for each of the three others. The rates required below
    // depend on these sizes: one text weighs about 0.026 in a group of 39 and about 0.042 in a
    // group of 24, so adding or removing samples means looking at the limits again. The keywords
    // at the end of each group are the hardest, as a single word gives little to go on.
    static const QList<Echantillon> table{
        {O::anglais, u"Sunset over the harbour"_s},
        {O::anglais, u"Old fishing boats in the morning mist"_s},
        {O::anglais, u"Mountain lake at dawn"_s},
        {O::anglais, u"Children playing in the park"_s},
        {O::anglais, u"Street market in the old town"_s},
        {O::anglais, u"Autumn leaves on a wooden bench"_s},
        {O::anglais, u"Lighthouse on the rocky coast"_s},
        {O::anglais, u"Snow-covered village at night"_s},
        {O::anglais, u"Portrait of an elderly man"_s},
        {O::anglais, u"Busy train station at rush hour"_s},
        {O::anglais, u"Bride and groom"_s},
        {O::anglais, u"Red poppies in a wheat field"_s},
        {O::anglais, u"Close-up of a honeybee on lavender"_s},
        {O::anglais, u"Night view of the bridge"_s},
        {O::anglais, u"Family picnic by the lake"_s},
        {O::anglais, u"Hikers on a mountain trail"_s},
        {O::anglais, u"The old harbour of Marseille at sunrise"_s},
        {O::anglais, u"Boats moored in the marina"_s},
        {O::anglais, u"Foggy forest road"_s},
        {O::anglais, u"A fisherman repairs his nets on the quay while seagulls circle overhead."_s},
        {O::anglais, u"Tourists walk along the beach at low tide as the sun sets behind the cliffs."_s},
        {O::anglais, u"Fresh vegetables and fruit displayed at a farmers' market stall."_s},
        {O::anglais, u"A young woman reads a book by the window of a quiet café."_s},
        {O::anglais, u"Heavy rain falls on the empty streets of the city centre."_s},
        {O::anglais, u"Cyclists ride through a field of sunflowers in the summer heat."_s},
        {O::anglais, u"An old stone bridge crosses the river below the castle."_s},
        {O::anglais, u"The cathedral's stained glass windows glow in the afternoon light."_s},
        {O::anglais, u"waterfall"_s},
        {O::anglais, u"sunflower"_s},
        {O::anglais, u"lighthouse"_s},
        {O::anglais, u"thunderstorm"_s},
        {O::anglais, u"neighbourhood"_s},
        {O::anglais, u"countryside"_s},
        {O::anglais, u"fishing boat"_s},
        {O::anglais, u"skyline"_s},
        {O::anglais, u"wedding"_s},
        {O::anglais, u"harvest"_s},
        {O::anglais, u"kitchen"_s},
        {O::anglais, u"grandmother"_s},

        {O::francais, u"Coucher de soleil sur le port"_s},
        {O::francais, u"Vieux bateaux de pêche dans la brume du matin"_s},
        {O::francais, u"Lac de montagne au lever du jour"_s},
        {O::francais, u"Enfants qui jouent dans le jardin public"_s},
        {O::francais, u"Marché de rue dans la vieille ville"_s},
        {O::francais, u"Feuilles d'automne sur un banc en bois"_s},
        {O::francais, u"Phare sur la côte rocheuse"_s},
        {O::francais, u"Village enneigé la nuit"_s},
        {O::francais, u"Portrait d'un homme âgé"_s},
        {O::francais, u"Gare très fréquentée à l'heure de pointe"_s},
        {O::francais, u"Les mariés"_s},
        {O::francais, u"Coquelicots rouges dans un champ de blé"_s},
        {O::francais, u"Gros plan d'une abeille sur la lavande"_s},
        {O::francais, u"Vue nocturne du pont"_s},
        {O::francais, u"Pique-nique en famille au bord du lac"_s},
        {O::francais, u"Randonneurs sur un sentier de montagne"_s},
        {O::francais, u"Le vieux port de Marseille au lever du soleil"_s},
        {O::francais, u"Bateaux amarrés dans la marina"_s},
        {O::francais, u"Route forestière dans le brouillard"_s},
        {O::francais,
            u"Un pêcheur répare ses filets sur le quai pendant que les mouettes tournent au-dessus de lui."_s},
        {O::francais,
            u"Des touristes se promènent sur la plage à marée basse pendant que le soleil se couche derrière les falaises."_s},
        {O::francais, u"Légumes frais et fruits exposés sur l'étal d'un marché de producteurs."_s},
        {O::francais, u"Une jeune femme lit un livre près de la fenêtre d'un café tranquille."_s},
        {O::francais, u"Une forte pluie tombe sur les rues désertes du centre-ville."_s},
        {O::francais, u"Des cyclistes traversent un champ de tournesols sous la chaleur de l'été."_s},
        {O::francais, u"Un vieux pont de pierre enjambe la rivière au pied du château."_s},
        {O::francais, u"Les vitraux de la cathédrale brillent dans la lumière de l'après-midi."_s},
        {O::francais, u"coucher de soleil"_s},
        {O::francais, u"plage"_s},
        {O::francais, u"paysage"_s},
        {O::francais, u"cascade"_s},
        {O::francais, u"tournesol"_s},
        {O::francais, u"phare"_s},
        {O::francais, u"orage"_s},
        {O::francais, u"boulangerie"_s},
        {O::francais, u"mariage"_s},
        {O::francais, u"moisson"_s},
        {O::francais, u"cuisine"_s},
        {O::francais, u"grand-mère"_s},

        {O::allemand, u"Sonnenuntergang über dem Hafen"_s},
        {O::allemand, u"Alte Fischerboote im Morgennebel"_s},
        {O::allemand, u"Bergsee bei Sonnenaufgang"_s},
        {O::allemand, u"Kinder spielen im Park"_s},
        {O::allemand, u"Straßenmarkt in der Altstadt"_s},
        {O::allemand, u"Herbstlaub auf einer Holzbank"_s},
        {O::allemand, u"Leuchtturm an der felsigen Küste"_s},
        {O::allemand, u"Verschneites Dorf bei Nacht"_s},
        {O::allemand, u"Porträt eines älteren Mannes"_s},
        {O::allemand, u"Belebter Bahnhof im Berufsverkehr"_s},
        {O::allemand, u"Braut und Bräutigam"_s},
        {O::allemand, u"Roter Mohn in einem Weizenfeld"_s},
        {O::allemand, u"Nahaufnahme einer Honigbiene auf Lavendel"_s},
        {O::allemand, u"Nachtansicht der Brücke"_s},
        {O::allemand, u"Familienpicknick am See"_s},
        {O::allemand, u"Wanderer auf einem Bergpfad"_s},
        {O::allemand, u"Der alte Hafen von Marseille bei Sonnenaufgang"_s},
        {O::allemand, u"Boote im Jachthafen"_s},
        {O::allemand, u"Nebliger Waldweg"_s},
        {O::allemand, u"Ein Fischer flickt seine Netze am Kai, während Möwen über ihm kreisen."_s},
        {O::allemand,
            u"Touristen spazieren bei Ebbe am Strand entlang, während die Sonne hinter den Klippen untergeht."_s},
        {O::allemand, u"Frisches Gemüse und Obst an einem Stand auf dem Bauernmarkt."_s},
        {O::allemand, u"Eine junge Frau liest ein Buch am Fenster eines ruhigen Cafés."_s},
        {O::allemand, u"Starker Regen fällt auf die leeren Straßen der Innenstadt."_s},
        {O::allemand, u"Radfahrer fahren in der Sommerhitze durch ein Sonnenblumenfeld."_s},
        {O::allemand, u"Eine alte Steinbrücke überquert den Fluss unterhalb der Burg."_s},
        {O::allemand, u"Die Buntglasfenster des Doms leuchten im Nachmittagslicht."_s},
        {O::allemand, u"Sonnenuntergang"_s},
        {O::allemand, u"Strand"_s},
        {O::allemand, u"Landschaft"_s},
        {O::allemand, u"Wasserfall"_s},
        {O::allemand, u"Sonnenblume"_s},
        {O::allemand, u"Leuchtturm"_s},
        {O::allemand, u"Gewitter"_s},
        {O::allemand, u"Bäckerei"_s},
        {O::allemand, u"Hochzeit"_s},
        {O::allemand, u"Ernte"_s},
        {O::allemand, u"Küche"_s},
        {O::allemand, u"Großmutter"_s},

        {O::espagnol, u"Puesta de sol sobre el puerto"_s},
        {O::espagnol, u"Viejos barcos de pesca en la niebla de la mañana"_s},
        {O::espagnol, u"Lago de montaña al amanecer"_s},
        {O::espagnol, u"Niños jugando en el parque"_s},
        {O::espagnol, u"Mercado callejero en el casco antiguo"_s},
        {O::espagnol, u"Hojas de otoño sobre un banco de madera"_s},
        {O::espagnol, u"Faro en la costa rocosa"_s},
        {O::espagnol, u"Pueblo nevado de noche"_s},
        {O::espagnol, u"Retrato de un hombre mayor"_s},
        {O::espagnol, u"Estación de tren concurrida en hora punta"_s},
        {O::espagnol, u"Los novios"_s},
        {O::espagnol, u"Amapolas rojas en un campo de trigo"_s},
        {O::espagnol, u"Primer plano de una abeja sobre lavanda"_s},
        {O::espagnol, u"Vista nocturna del puente"_s},
        {O::espagnol, u"Picnic familiar junto al lago"_s},
        {O::espagnol, u"Excursionistas en un sendero de montaña"_s},
        {O::espagnol, u"El puerto viejo de Marsella al amanecer"_s},
        {O::espagnol, u"Barcos amarrados en el puerto deportivo"_s},
        {O::espagnol, u"Camino forestal con niebla"_s},
        {O::espagnol, u"Un pescador repara sus redes en el muelle mientras las gaviotas vuelan en círculos."_s},
        {O::espagnol,
            u"Los turistas pasean por la playa con la marea baja mientras el sol se pone detrás de los acantilados."_s},
        {O::espagnol, u"Verduras frescas y frutas expuestas en un puesto del mercado de agricultores."_s},
        {O::espagnol, u"Una mujer joven lee un libro junto a la ventana de un café tranquilo."_s},
        {O::espagnol, u"Una fuerte lluvia cae sobre las calles vacías del centro de la ciudad."_s},
        {O::espagnol, u"Ciclistas atraviesan un campo de girasoles bajo el calor del verano."_s},
        {O::espagnol, u"Un viejo puente de piedra cruza el río bajo el castillo."_s},
        {O::espagnol, u"Las vidrieras de la catedral brillan con la luz de la tarde."_s},
        {O::espagnol, u"puesta de sol"_s},
        {O::espagnol, u"playa"_s},
        {O::espagnol, u"paisaje"_s},
        {O::espagnol, u"cascada"_s},
        {O::espagnol, u"girasol"_s},
        {O::espagnol, u"tormenta"_s},
        {O::espagnol, u"panadería"_s},
        {O::espagnol, u"amanecer"_s},
        {O::espagnol, u"boda"_s},
        {O::espagnol, u"cosecha"_s},
        {O::espagnol, u"cocina"_s},
        {O::espagnol, u"abuela"_s},

        {O::chinoisSimplifie, u"港口的日落"_s},
        {O::chinoisSimplifie, u"晨雾中的旧渔船"_s},
        {O::chinoisSimplifie, u"黎明时分的山间湖泊"_s},
        {O::chinoisSimplifie, u"在公园里玩耍的孩子们"_s},
        {O::chinoisSimplifie, u"老城区的街头市场"_s},
        {O::chinoisSimplifie, u"木凳上的秋叶"_s},
        {O::chinoisSimplifie, u"岩石海岸上的灯塔"_s},
        {O::chinoisSimplifie, u"夜晚被雪覆盖的村庄"_s},
        {O::chinoisSimplifie, u"一位渔民在码头上修补渔网，海鸥在他头顶盘旋。"_s},
        {O::chinoisSimplifie, u"退潮时游客沿着海滩散步，太阳在悬崖后面落下。"_s},
        {O::chinoisSimplifie, u"农贸市场摊位上摆放着新鲜的蔬菜和水果。"_s},
        {O::chinoisSimplifie, u"一位年轻女子在安静的咖啡馆窗边看书。"_s},
        {O::chinoisSimplifie, u"大雨落在市中心空荡荡的街道上。"_s},
        {O::chinoisSimplifie, u"骑自行车的人在夏日的炎热中穿过一片向日葵田。"_s},
        {O::chinoisSimplifie, u"一座古老的石桥横跨城堡下方的河流。"_s},
        {O::chinoisSimplifie, u"大教堂的彩色玻璃窗在午后的阳光下闪闪发光。"_s},
        {O::chinoisSimplifie, u"日落"_s},
        {O::chinoisSimplifie, u"海滩"_s},
        {O::chinoisSimplifie, u"风景"_s},
        {O::chinoisSimplifie, u"瀑布"_s},
        {O::chinoisSimplifie, u"向日葵"_s},
        {O::chinoisSimplifie, u"灯塔"_s},
        {O::chinoisSimplifie, u"雷雨"_s},
        {O::chinoisSimplifie, u"面包店"_s},

        {O::chinoisTraditionnel, u"港口的夕陽餘暉"_s},
        {O::chinoisTraditionnel, u"晨霧中的舊漁船"_s},
        {O::chinoisTraditionnel, u"黎明時分的山間湖泊"_s},
        {O::chinoisTraditionnel, u"在公園裡玩耍的孩子們"_s},
        {O::chinoisTraditionnel, u"老城區的街頭市場"_s},
        {O::chinoisTraditionnel, u"木凳上的秋葉"_s},
        {O::chinoisTraditionnel, u"岩石海岸上的燈塔"_s},
        {O::chinoisTraditionnel, u"夜晚被雪覆蓋的村莊"_s},
        {O::chinoisTraditionnel, u"一位漁民在碼頭上修補漁網，海鷗在他頭頂盤旋。"_s},
        {O::chinoisTraditionnel, u"退潮時遊客沿著海灘散步，太陽在懸崖後面落下。"_s},
        {O::chinoisTraditionnel, u"農貿市場攤位上擺放著新鮮的蔬菜和水果。"_s},
        {O::chinoisTraditionnel, u"一位年輕女子在安靜的咖啡館窗邊看書。"_s},
        {O::chinoisTraditionnel, u"大雨落在市中心空蕩蕩的街道上。"_s},
        {O::chinoisTraditionnel, u"騎自行車的人在夏日的炎熱中穿過一片向日葵田。"_s},
        {O::chinoisTraditionnel, u"一座古老的石橋橫跨城堡下方的河流。"_s},
        {O::chinoisTraditionnel, u"大教堂的彩色玻璃窗在午後的陽光下閃閃發光。"_s},
        {O::chinoisTraditionnel, u"海灘"_s},
        {O::chinoisTraditionnel, u"風景"_s},
        {O::chinoisTraditionnel, u"燈塔"_s},
        {O::chinoisTraditionnel, u"麵包店"_s},
        {O::chinoisTraditionnel, u"濕地"_s},
        {O::chinoisTraditionnel, u"寺廟"_s},
        {O::chinoisTraditionnel, u"鐵路"_s},
        {O::chinoisTraditionnel, u"機場"_s},

        {O::japonais, u"港に沈む夕日"_s},
        {O::japonais, u"朝霧の中の古い漁船"_s},
        {O::japonais, u"夜明けの山の湖"_s},
        {O::japonais, u"公園で遊ぶ子供たち"_s},
        {O::japonais, u"旧市街の朝市"_s},
        {O::japonais, u"木のベンチに落ちた紅葉"_s},
        {O::japonais, u"岩だらけの海岸の灯台"_s},
        {O::japonais, u"雪に覆われた夜の村"_s},
        {O::japonais, u"漁師が岸壁で網を修理し、カモメが頭上を旋回している。"_s},
        {O::japonais, u"干潮の浜辺を観光客が散歩し、崖の向こうに夕日が沈む。"_s},
        {O::japonais, u"農産物直売所の屋台に新鮮な野菜と果物が並んでいる。"_s},
        {O::japonais, u"静かなカフェの窓辺で若い女性が本を読んでいる。"_s},
        {O::japonais, u"激しい雨が都心の誰もいない通りに降り注ぐ。"_s},
        {O::japonais, u"夏の暑さの中、サイクリストがひまわり畑を走り抜ける。"_s},
        {O::japonais, u"古い石橋が城の下を流れる川に架かっている。"_s},
        {O::japonais, u"大聖堂のステンドグラスが午後の光に輝いている。"_s},
        {O::japonais, u"ひまわり"_s},
        {O::japonais, u"カメラ"_s},
        {O::japonais, u"お寺"_s},
        {O::japonais, u"桜の花"_s},
        {O::japonais, u"夕焼け"_s},
        {O::japonais, u"紅葉"_s},
        // Written alike in Chinese: nothing tells them apart.
        {O::japonais, u"温泉街"_s},
        {O::japonais, u"富士山"_s},
    };
    return table;
}

// The two counters below textes need not add up to it: a French text left without an answer is
// neither right nor wrong. For Traditional Chinese and Japanese they do add up, because silence is
// the right answer there and any language returned is an error.
struct Bilan {
    int textes = 0;
    int justes = 0;
    int fausses = 0; // an answer, and not the right one
};

// Receives the recogniser as a function, so the counting does not depend on which entry point is
// measured.
QMap<Origine, Bilan> bilans(const std::function<std::optional<MetadataLanguage>(const QString&)>& reconnaitre)
{
    QMap<Origine, Bilan> resultat;
    for (const Echantillon& e : echantillons()) {
        // The first text of an origin creates its entry with all counters at zero. The reference
        // stays valid for the whole iteration, since nothing else is inserted meanwhile.
        Bilan& bilan = resultat[e.origine];
        const std::optional<MetadataLanguage> reponse = reconnaitre(e.texte);
        ++bilan.textes;
        // Two empty optionals compare equal, so no answer for a Japanese text lands here as right.
        // For a German text, English goes to the wrong answers, while no answer reaches neither
        // branch and only raises the number of texts.
        if (reponse == reponseJuste(e.origine))
            ++bilan.justes;
        else if (reponse)
            ++bilan.fausses;
    }
    return resultat;
}

TEST(RealRecognition, recognisesShortTextsWithoutASureWrongAnswer)
{
    struct Exigence {
        Origine origine;
        // Set a little under the measured rates. English needs 0.78 x 39 = 30.42, so 31 right
        // answers pass and 30 fail, one text below the 32 measured. French, German and Spanish
        // also have a margin of one text, with 29, 28 and 24 as their lowest passing counts.
        // Japanese has none: 0.90 x 24 = 21.6 requires the 22 that were measured.
        double tauxMinimal; // right answers, "none" included where none is right
        // The rate alone cannot tell a missing answer from a wrong one, and a wrong language is
        // the worse result. For Simplified Chinese, one text without an answer passes, since 23/24
        // is 0.958, but one wrong answer fails. For Traditional Chinese each miss is a wrong
        // answer, so the zero demands 24 out of 24 whatever the rate allows. For Japanese, two
        // errors and 22 right answers are the same limit.
        int faussesAuPlus;
    };
    // Measured: English 32/39, French 30/39, German 29/39 (one wrong answer), Spanish 25/39,
    // Simplified Chinese 24/24, Traditional Chinese 24/24, Japanese 22/24. Nearly every text left
    // without an answer is a single keyword; the two wrong Japanese answers are keywords written
    // only with ideographs that Chinese writes alike.
    const Exigence exigences[] = {
        {Origine::anglais, 0.78, 1},
        {Origine::francais, 0.74, 1},
        {Origine::allemand, 0.70, 1},
        {Origine::espagnol, 0.60, 1},
        {Origine::chinoisSimplifie, 0.95, 0},
        {Origine::chinoisTraditionnel, 0.95, 0},
        {Origine::japonais, 0.90, 2},
    };
    // The whole table is recognised once, before any limit is checked.
    const QMap<Origine, Bilan> resultat = bilans(LangueDuTexte::reconnaitre);
    for (const Exigence& exigence : exigences) {
        // value() returns an empty Bilan for an origin that has no sample, without adding it to
        // the map.
        const Bilan bilan = resultat.value(exigence.origine);
        // Stops before the division below when a group is empty; otherwise the rate would be 0/0
        // and the failure would say nothing about the cause.
        ASSERT_GT(bilan.textes, 0);
        // The cast is needed because 32 / 39 between integers is 0. The message gives the origin
        // by its number, from 0 for English to 6 for Japanese, followed by the counts.
        EXPECT_GE(double(bilan.justes) / bilan.textes, exigence.tauxMinimal)
            << "origine " << int(exigence.origine) << ": " << bilan.justes << "/" << bilan.textes;
        // An EXPECT, like the rate above, so that one run reports every origin that misses a
        // limit.
        EXPECT_LE(bilan.fausses, exigence.faussesAuPlus)
            << "origine " << int(exigence.origine) << ": " << bilan.fausses << " fausses";
    }
}

TEST(RealRecognition, recognisesOnSeveralThreadsAsOnOne)
{
    // The reference is what one thread answers, right or wrong. This test is about getting the
    // same answers and not about their quality, so it stays valid when the rates change.
    QList<std::optional<MetadataLanguage>> attendues;
    // Goes through the table in order, so position i always concerns the same text in every list.
    // This pass also builds the table before any thread starts.
    for (const Echantillon& e : echantillons())
        attendues.push_back(LangueDuTexte::langue(e.texte));

    // All four lists exist before the first thread starts and the vector never grows afterwards.
    // The references held by the threads therefore stay valid, and since each thread writes only
    // to its own list no lock is needed.
    std::vector<QList<std::optional<MetadataLanguage>>> parFil(4);
    std::vector<std::thread> fils;
    for (auto& reponses : parFil) {
        // The captured reference designates the element of parFil and not the loop variable, so it
        // outlives the iteration that starts the thread.
        fils.emplace_back([&reponses] {
            // Each thread goes through the whole table instead of a share of it, which lets
            // several of them work on the same text at about the same time: 4 x 228 = 912 calls in
            // all.
            for (const Echantillon& e : echantillons())
                reponses.push_back(LangueDuTexte::langue(e.texte));
        });
    }
    // Joining comes before any reading of the lists, because only then are the writes of the
    // threads finished and visible here. It is also required before fils is destroyed: the
    // destructor of a std::thread that is still joinable ends the program.
    for (std::thread& fil : fils)
        fil.join();
    // The comparison is made on the main thread and covers the length, the order and the empty
    // answers of each list.
    for (const auto& reponses : parFil)
        EXPECT_EQ(reponses, attendues);
}

} // namespace
