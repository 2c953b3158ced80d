#include "app/variables.h"

namespace app {

using db::DateVar;
using db::IntVar;
using db::numbered_vars;
using db::TextVar;

OcVars::OcVars(const db::DBFILE& f) : ZC(f, "ZC"), ZMP(f, "ZMP") {}

ServVars::ServVars(const db::DBFILE& f)
    : VNQ(f, "VNQ"),
      VFQ(f, "VFQ"),
      VVAR(f, "VVAR"),
      VNQT(f, "VNQT"),
      VANS(f, "VANS"),
      VMRK(f, "VMRK"),
      VNAZV(f, "VNAZV"),
      VPVAR(f, "VPVAR"),
      VPQ(f, "VPQ"),
      VPLN(f, "VPLN"),
      VPK(numbered_vars<IntVar, kPrintParts>(f, "VPK")),
      VPF(numbered_vars<TextVar, kPrintParts>(f, "VPF")),
      VSF(f, "VSF"),
      VSD1(f, "VSD1"),
      VSD2(f, "VSD2"),
      VAF(f, "VAF"),
      VACF(f, "VACF"),
      VCF(f, "VCF"),
      VBF(f, "VBF"),
      VBK(f, "VBK") {}

QlsVars::QlsVars(const db::DBFILE& f)
    : SN(f, "SN"), SFN(f, "SFN"), SQ(f, "SQ"), SMQ(f, "SMQ"), SMP(f, "SMP") {}

// Arrays of one group share their index: KZN[i], KZM[i] and KZV[i] describe one credit.
KatVars::KatVars(const db::DBFILE& f)
    : KN(f, "KN"),
      KKT(f, "KKT"),
      KFB(f, "KFB"),
      KPER(f, "KPER"),
      KKURS(f, "KKURS"),
      KGR(f, "KGR"),
      KSPEC(f, "KSPEC"),
      KEXAM(f, "KEXAM"),
      KZN(numbered_vars<TextVar, kCreditSlots>(f, "KZN")),
      KZM(numbered_vars<IntVar, kCreditSlots>(f, "KZM")),
      KZV(numbered_vars<IntVar, kCreditSlots>(f, "KZV")),
      KTC(numbered_vars<IntVar, kMaxSubjectTopics>(f, "KTC")),
      KTH(numbered_vars<IntVar, kMaxSubjectTopics>(f, "KTH")),
      KTQ(numbered_vars<IntVar, kMaxSubjectTopics>(f, "KTQ")),
      KVE(f, "KVE"),
      KVZ(f, "KVZ"),
      KNP(f, "KNP") {}

TmkVars::TmkVars(const db::DBFILE& f)
    : MKC(f, "MKC"), MKH(f, "MKH"), MKQ(f, "MKQ"), MKR(f, "MKR"), MKD(f, "MKD") {}

// Likewise PTC[i], PTR[i] and PTD[i] belong to one topic slot.
PersVars::PersVars(const db::DBFILE& f)
    : P3(f, "P3"),
      P4(f, "P4"),
      P5(f, "P5"),
      P6(f, "P6"),
      PCK(f, "PCK"),
      PTC(numbered_vars<IntVar, kMaxSubjectTopics>(f, "PTC")),
      PTR(numbered_vars<IntVar, kMaxSubjectTopics>(f, "PTR")),
      PTD(numbered_vars<DateVar, kMaxSubjectTopics>(f, "PTD")),
      PS(f, "PS"),
      PE(f, "PE"),
      B(f, "B"),
      PZ(numbered_vars<IntVar, kCreditSlots>(f, "PZ")),
      PZP(f, "PZP"),
      D(f, "D"),
      PI(f, "PI"),
      F(f, "F"),
      PDT(f, "PDT") {}

}  // namespace app
