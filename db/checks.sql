/* checks.sql -- what the demo data promises, one check per promise.
   Each block is a comment line "-- check: <promise>" followed by one SELECT
   that returns one integer, which must be greater than 0 on a database
   loaded with schema.sql and demo.sql. */

-- check: two offices, each stored as a person with its CNPJ
select count(*) from (select E.CODIGOESCRIT from ESCRITORIO E join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = E.CODIGOESCRIT where E.CODIGOESCRIT in (1, 2) and P.TIPOINSCFEDERAL = 2 and char_length(P.INSCFEDERAL) = 18 group by E.CODIGOESCRIT having count(*) = 1) X where (select count(*) from ESCRITORIO where CODIGOESCRIT in (1, 2)) = 2;

-- check: every office has a default address and a phone
select iif(count(*) = 2, 1, 0) from ESCRITORIO E where exists (select 1 from PESSOAENDERECO PE join VENDERECO VE on VE.CODIGOENDERECO = PE.CODIGOENDERECO where PE.CODIGOPESSOAFIN = E.CODIGOESCRIT and PE.PADRAO = 1) and exists (select 1 from PESSOACONTATO C where C.CODIGOPESSOAFIN = E.CODIGOESCRIT and C.TIPOCONTATO in (0, 1, 2, 3, 4));

-- check: every office has a PNG logo of 48x48 pixels
select iif(count(*) = 2, 1, 0) from ESCRITORIO where substring(LOGO from 1 for 8) = x'89504E470D0A1A0A' and substring(LOGO from 17 for 8) = x'0000003000000030';

-- check: buyers, owners, guarantors, brokers and listing agents all have a well-formed CPF or CNPJ
select iif(count(*) = 0, 1, 0) from PESSOAFINANCEIRO where not ((TIPOINSCFEDERAL = 1 and INSCFEDERAL similar to '[0-9]{3}[.][0-9]{3}[.][0-9]{3}[-][0-9]{2}') or (TIPOINSCFEDERAL = 2 and INSCFEDERAL similar to '[0-9]{2}[.][0-9]{3}[.][0-9]{3}/[0-9]{4}[-][0-9]{2}'));

-- check: every buyer, owner, guarantor, broker and listing agent has one default address
select iif(count(*) = 0, 1, 0) from (select CODIGOPESSOAFIN from VENDACOMPRADOR union select CODIGOPESSOAFIN from IMOVELPESSOA where TIPOVINCULO = 1 union select CODIGOPESSOAFIN from VENDAFIADOR union select CODIGOPESSOAFIN from VENDACOMISSAOPAGAR union select CODIGOCORRETOR from VENDACOMISSAOPAGAR where CODIGOCORRETOR is not null) P where (select count(*) from PESSOAENDERECO PE where PE.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN and PE.PADRAO = 1) <> 1;

-- check: names with accents
select count(*) from PESSOAFINANCEIRO where NOME similar to '%[áéíóúâêôãõçÁÉÍÓÚÂÊÔÃÕÇ]%';

-- check: developments with blocks and units
select count(*) from EMPREENDIMENTO EP where exists (select 1 from EMPREENDIMENTOESTRUTURA ES where ES.CODIGOESCRIT = EP.CODIGOESCRIT and ES.CODIGOEMPREEND = EP.CODIGOEMPREEND and ES.CLASSIFESTRUTURA = '1') and (select count(*) from IMOVEL IM where IM.CODIGOESCRIT = EP.CODIGOESCRIT and IM.CODIGOEMPREEND = EP.CODIGOEMPREEND and IM.DESCRESTRUTURA is not null) >= 2;

-- check: one development-total structure row per development
select iif(count(*) = 0, 1, 0) from (select CODIGOESCRIT, CODIGOEMPREEND from EMPREENDIMENTOESTRUTURA where CLASSIFESTRUTURA = '1' group by CODIGOESCRIT, CODIGOEMPREEND having count(*) > 1) X;

-- check: properties with registry data and property tax in three years
select count(*) from IMOVELDOC D where D.REGMATRICULA is not null and D.REGNOMECARTORIO is not null and (select count(*) from IMOVELIPTU T where T.CODIGOESCRIT = D.CODIGOESCRIT and T.CODIGOIMOVEL = D.CODIGOIMOVEL) >= 3;

-- check: every property has a type and an address
select iif(count(*) = 0, 1, 0) from IMOVEL I where not exists (select 1 from TPIMOVEL T where T.CODIGOTPIMOVEL = I.CODIGOTPIMOVEL) or not exists (select 1 from VENDERECO V where V.CODIGOENDERECO = I.CODIGOENDERECO);

-- check: property values between R$ 250.000 and R$ 1.200.000
select iif(min(VALORVENDA) >= 250000 and max(VALORVENDA) <= 1200000, count(*), 0) from VENDAIMOVEL;

-- check: a sale with properties in two developments
select count(*) from (select VI.CODIGOESCRIT, VI.CODIGOVENDA from VENDAIMOVEL VI join IMOVEL I on I.CODIGOESCRIT = VI.CODIGOESCRIT and I.CODIGOIMOVEL = VI.CODIGOIMOVEL group by VI.CODIGOESCRIT, VI.CODIGOVENDA having count(distinct I.CODIGOEMPREEND) >= 2) X;

-- check: a sale with several buyers and several guarantors
select count(*) from VENDA V where (select count(*) from VENDACOMPRADOR C where C.CODIGOESCRIT = V.CODIGOESCRIT and C.CODIGOVENDA = V.CODIGOVENDA) >= 2 and (select count(*) from VENDAFIADOR F where F.CODIGOESCRIT = V.CODIGOESCRIT and F.CODIGOVENDA = V.CODIGOVENDA) >= 2;

-- check: buyer shares of every sale add up to 100 percent
select iif(count(*) = 0, 1, 0) from (select CODIGOESCRIT, CODIGOVENDA from VENDACOMPRADOR group by CODIGOESCRIT, CODIGOVENDA having sum(PARTICIPACAO) <> 100) X;

-- check: a married buyer with a spouse and a marriage regime
select count(*) from VENDACOMPRADOR VC join PESSOAFISICA F on F.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN join PESSOARELACAO R on R.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN and R.TIPORELACIONAMENTO = 0 where F.ESTADOCIVIL = 1 and R.CODIGOREGIMEUNIAO is not null;

-- check: a sale in US dollars with its quotation and daily quotations of the dollar
select count(*) from VENDA V join FPRMOEDA M on M.CODIGOMOEDA = V.CODIGOMOEDA where V.CONVERTERMOEDA = 1 and M.NOMEPLURAL = 'Dólares' and V.VALORCOTACAO > 0 and (select count(*) from FPRCOTACAO C where C.CODIGOMOEDA = V.CODIGOMOEDA) >= 3 and exists (select 1 from VENDAPARCELARECEBERCABGERAR G where G.CODIGOESCRIT = V.CODIGOESCRIT and G.CODIGOVENDA = V.CODIGOVENDA and G.CODIGOMOEDAPARCELA = V.CODIGOMOEDA and G.VALORCOTACAOMOEDAPARC > 0);

-- check: a dollar installment settled with a currency variation
select count(*) from VENDAPARCELARECEBERBAIXA B join VENDA V on V.CODIGOESCRIT = B.CODIGOESCRIT and V.CODIGOVENDA = B.CODIGOVENDA where V.CODIGOMOEDA > 0 and B.VALORVARIACAOMOEDA <> 0;

-- check: currency 0 exists and every sale and series names a currency
select iif(exists (select 1 from FPRMOEDA where CODIGOMOEDA = 0) and not exists (select 1 from VENDA V where not exists (select 1 from FPRMOEDA M where M.CODIGOMOEDA = V.CODIGOMOEDA)), 1, 0) from RDB$DATABASE;

-- check: an installment plan with down payment, balloons, regular and key-delivery installments
select count(*) from VENDAPARCELARECEBERCAB C where (select count(distinct G.TIPOPARCELA) from VENDAPARCELARECEBERCABGERAR G where G.CODIGOESCRIT = C.CODIGOESCRIT and G.CODIGOVENDA = C.CODIGOVENDA and G.TIPOPARCELA in (0, 1, 2, 3)) = 4;

-- check: a financing installment and an extra installment without a generated series
select iif(exists (select 1 from VENDAPARCELARECEBER where TIPOPROCESSO = 6) and exists (select 1 from VENDAPARCELARECEBER P where P.TIPOPROCESSO in (4, 5) and not exists (select 1 from VENDAPARCELARECEBERCABGERAR G where G.CODIGOESCRIT = P.CODIGOESCRIT and G.CODIGOVENDA = P.CODIGOVENDA and G.SEQPARCELA = P.SEQPARCELA)), 1, 0) from RDB$DATABASE;

-- check: every installment of a generated kind has its series, original series have no negotiation number 0
select iif(count(*) = 0, 1, 0) from VENDAPARCELARECEBER P where (P.TIPOPROCESSO not in (4, 5) and not exists (select 1 from VENDAPARCELARECEBERCABGERAR G where G.CODIGOESCRIT = P.CODIGOESCRIT and G.CODIGOVENDA = P.CODIGOVENDA and G.TIPOPARCELA = P.TIPOPROCESSO and G.SEQPARCELA = P.SEQPARCELA)) or exists (select 1 from VENDAPARCELARECEBERCABGERAR G2 where G2.SEQNEGOCIACAO = 0);

-- check: installments of every status, open, partly paid, paid, renegotiated and cancelled
select iif(count(distinct SITUACAO) = 5, 1, 0) from VENDAPARCELARECEBER;

-- check: a renegotiated series replacing renegotiated installments
select count(*) from VENDAPARCELARECEBERCABGERAR G where G.SEQNEGOCIACAO > 0 and exists (select 1 from VENDAPARCELARECEBER P where P.CODIGOESCRIT = G.CODIGOESCRIT and P.CODIGOVENDA = G.CODIGOVENDA and P.SITUACAO = 4);

-- check: installment statuses agree with their settlements
select iif(count(*) = 0, 1, 0) from VENDAPARCELARECEBER P where P.SITUACAO in (1, 2, 3) and P.SITUACAO <> (select case when coalesce(sum(B.VALORBAIXA), 0) >= P.VALOR then 3 when coalesce(sum(B.VALORBAIXA), 0) > 0 then 2 else 1 end from VENDAPARCELARECEBERBAIXA B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.CODIGOVENDA = P.CODIGOVENDA and B.CODIGOPARCELA = P.CODIGOPARCELA);

-- check: a whole settlement
select count(*) from VENDAPARCELARECEBERBAIXA B join VENDAPARCELARECEBER P on P.CODIGOESCRIT = B.CODIGOESCRIT and P.CODIGOVENDA = B.CODIGOVENDA and P.CODIGOPARCELA = B.CODIGOPARCELA where B.VALORBAIXA = P.VALOR and B.VALORJURO = 0 and B.VALORMULTA = 0 and B.VALORDESCONTO = 0;

-- check: a partial settlement
select count(*) from VENDAPARCELARECEBER P where P.SITUACAO = 2 and exists (select 1 from VENDAPARCELARECEBERBAIXA B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.CODIGOVENDA = P.CODIGOVENDA and B.CODIGOPARCELA = P.CODIGOPARCELA and B.VALORBAIXA < P.VALOR);

-- check: a late settlement with interest and fine
select count(*) from VENDAPARCELARECEBERBAIXA B join VENDAPARCELARECEBER P on P.CODIGOESCRIT = B.CODIGOESCRIT and P.CODIGOVENDA = B.CODIGOVENDA and P.CODIGOPARCELA = B.CODIGOPARCELA where B.DATABAIXA > P.DATAVENCIMENTO and B.VALORJURO > 0 and B.VALORMULTA > 0;

-- check: a discounted settlement
select count(*) from VENDAPARCELARECEBERBAIXA where VALORDESCONTO > 0;

-- check: a settlement with a contractual increase
select count(*) from VENDAPARCELARECEBERBAIXA where VALORACRESCIMOCONTRATUAL > 0;

-- check: one installment settled twice under one receipt
select count(*) from (select CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA, NUMERORECIBO from RECIBORECEBPARCELABAIXA group by 1, 2, 3, 4 having count(*) >= 2) X;

-- check: a receipt number grouping settlements of two installments
select count(*) from (select CODIGOESCRIT, NUMERORECIBO from RECIBORECEBPARCELABAIXA group by CODIGOESCRIT, NUMERORECIBO having count(distinct CODIGOPARCELA) >= 2) X;

-- check: every settlement has a receipt number
select iif(count(*) = 0, 1, 0) from VENDAPARCELARECEBERBAIXA B where not exists (select 1 from RECIBORECEBPARCELABAIXA R where R.CODIGOESCRIT = B.CODIGOESCRIT and R.CODIGOVENDA = B.CODIGOVENDA and R.CODIGOPARCELA = B.CODIGOPARCELA and R.CODIGOBAIXA = B.CODIGOBAIXA);

-- check: RET settlements of a development under the special taxation regime
select count(*) from VENDAPARCELARECEBERBAIXA B join VENDAIMOVEL VI on VI.CODIGOESCRIT = B.CODIGOESCRIT and VI.CODIGOVENDA = B.CODIGOVENDA join IMOVEL I on I.CODIGOESCRIT = VI.CODIGOESCRIT and I.CODIGOIMOVEL = VI.CODIGOIMOVEL join EMPREENDIMENTO E on E.CODIGOESCRIT = I.CODIGOESCRIT and E.CODIGOEMPREEND = I.CODIGOEMPREEND where E.ADESAORET = 1 and B.ALIQRET > 0;

-- check: PIS and COFINS rates of a unit outside RET, valid from before its sale
select count(*) from IMOVELPISCOFINS PC join VENDAIMOVEL VI on VI.CODIGOESCRIT = PC.CODIGOESCRIT and VI.CODIGOIMOVEL = PC.CODIGOIMOVEL join VENDA V on V.CODIGOESCRIT = VI.CODIGOESCRIT and V.CODIGOVENDA = VI.CODIGOVENDA join IMOVEL I on I.CODIGOESCRIT = VI.CODIGOESCRIT and I.CODIGOIMOVEL = VI.CODIGOIMOVEL join EMPREENDIMENTO E on E.CODIGOESCRIT = I.CODIGOESCRIT and E.CODIGOEMPREEND = I.CODIGOEMPREEND where E.ADESAORET = 0 and PC.TIPOCTSPISCOFINS = 0 and PC.DATAINIPISCOFINS <= V.DATAVENDA and PC.ALIQPIS > 0 and PC.ALIQCOFINS > 0;

-- check: the system options hold the interest and fine rates and the revenue switches
select count(*) from OPCAOSISTEMA where VENPARCELATAXAJURO > 0 and VENPARCELATAXAMULTA > 0 and VALORDESCONTOEFD is not null and VALORMULTAEFD is not null and VALORJUROEFD is not null and VALORACRESCIMOEFD is not null;

-- check: the option table has exactly one row
select iif(count(*) = 1, 1, 0) from OPCAOSISTEMA;

-- check: commissions payable to a listing agent and a broker, with payments under receipt numbers
select count(*) from VENDACOMISSAOPAGAR CP join VENDACOMISSAOPAGARBAIXA B on B.CODIGOESCRIT = CP.CODIGOESCRIT and B.CODIGOVENDA = CP.CODIGOVENDA and B.CODIGOCOMISSAOPAG = CP.CODIGOCOMISSAOPAG join RECIBOPAGAMENTOCOMISSAOBAIXA R on R.CODIGOESCRIT = B.CODIGOESCRIT and R.CODIGOVENDA = B.CODIGOVENDA and R.CODIGOCOMISSAOPAG = B.CODIGOCOMISSAOPAG and R.CODIGOBAIXA = B.CODIGOBAIXA where CP.CODIGOCORRETOR > 0;

-- check: commissions payable still open, one without a broker
select iif(exists (select 1 from VENDACOMISSAOPAGAR where SITUACAODOC in (1, 2)) and exists (select 1 from VENDACOMISSAOPAGAR where CODIGOCORRETOR is null and SITUACAODOC = 1), 1, 0) from RDB$DATABASE;

-- check: commissions receivable with receipts under receipt numbers, and one still open
select iif(exists (select 1 from VENDACOMISSAORECEBER where SITUACAODOC = 1) and exists (select 1 from VENDACOMISSAORECEBERBAIXA B join RECIBORECEBTOCOMISSAOBAIXA R on R.CODIGOESCRIT = B.CODIGOESCRIT and R.CODIGOVENDA = B.CODIGOVENDA and R.CODIGOCOMISSAOREC = B.CODIGOCOMISSAOREC and R.CODIGOBAIXA = B.CODIGOBAIXA), 1, 0) from RDB$DATABASE;

-- check: transfers to owners, paid under receipt numbers, partly paid and open
select iif(exists (select 1 from RECIBOPAGAMENTOREPASSEBAIXA) and (select count(distinct SITUACAODOC) from VENDAPARCELAREPASSE) = 3, 1, 0) from RDB$DATABASE;

-- check: deeds of both kinds on one property and a deed still without date
select iif(exists (select 1 from VENDAESCRITURA A join VENDAESCRITURA B on B.CODIGOESCRIT = A.CODIGOESCRIT and B.CODIGOVENDA = A.CODIGOVENDA and B.CODIGOIMOVEL = A.CODIGOIMOVEL where A.TIPOESCRITURA = 0 and B.TIPOESCRITURA = 1) and exists (select 1 from VENDAESCRITURA where DATA is null), 1, 0) from RDB$DATABASE;

-- check: promissory notes of sale installments and of an account receivable with a guarantor
select iif(exists (select 1 from VENDAPARCELARECEBER P join NOTAPROMISSORIA N on N.CODIGOESCRIT = P.CODIGOESCRIT and N.CODIGONOTAPROMISSORIA = P.CODIGONOTAPROMISSORIA where P.SITUACAO <> 5) and exists (select 1 from FPRCONTARECEBER R join NOTAPROMISSORIA N on N.CODIGOESCRIT = R.CODIGOESCRIT and N.CODIGONOTAPROMISSORIA = R.CODIGONOTAPROMISSORIA join FPRCONTARECEBERFIADOR F on F.CODIGOESCRIT = R.CODIGOESCRIT and F.CODIGORECEBERCAB = R.CODIGORECEBERCAB), 1, 0) from RDB$DATABASE;

-- check: open negotiations with proposals on properties
select count(*) from INTERESSADO IT join INTERESSADOANOTACAO A on A.CODIGOINTERESSADO = IT.CODIGOINTERESSADO join IMOVEL I on I.CODIGOESCRIT = A.CODIGOESCRIT and I.CODIGOIMOVEL = A.CODIGOIMOVEL where IT.DATACONCLUSAO is null and IT.TIPONEGOCIACAOCH = '2;3;0' and A.VLRPROPOSTACOMPRALOC > 0;

-- check: an open rental interest and a concluded interest
select iif(exists (select 1 from INTERESSADO where TIPONEGOCIACAOCH = '2;3;1' and DATACONCLUSAO is null) and exists (select 1 from INTERESSADO where DATACONCLUSAO is not null), 1, 0) from RDB$DATABASE;

-- check: a cancelled sale with cancelled installments
select count(*) from VENDA V where V.DATACANCELAMENTO is not null and exists (select 1 from VENDAPARCELARECEBER P where P.CODIGOESCRIT = V.CODIGOESCRIT and P.CODIGOVENDA = V.CODIGOVENDA and P.SITUACAO = 5);

-- check: sales of two sale types in office 1
select iif(count(distinct TIPOVENDA) >= 2, 1, 0) from VENDA where CODIGOESCRIT = 1;

-- check: due dates spread over 2025, 2026 and 2027
select iif(count(distinct extract(year from DATAVENCIMENTO)) = 3, 1, 0) from VENDAPARCELARECEBER;

-- check: the installment kinds procedure lists the kinds of a plan
select count(*) from VENDA V where (select P.TIPOS from TIPOSPROCESSOVENDA(V.CODIGOESCRIT, V.CODIGOVENDA) P) = '0;1;2;3';

/* ---------------------------------------------------------------------
   What each report finds, with the filters of a typical run.
   --------------------------------------------------------------------- */

-- check: installments receivable, office 1, status 1 and 2, due by 31/12/2026
select count(*) from VENDAPARCELARECEBER PR join VENDA VD on VD.CODIGOESCRIT = PR.CODIGOESCRIT and VD.CODIGOVENDA = PR.CODIGOVENDA join VENDAIMOVEL VI on VI.CODIGOESCRIT = PR.CODIGOESCRIT and VI.CODIGOVENDA = PR.CODIGOVENDA join IMOVEL IM on IM.CODIGOESCRIT = VD.CODIGOESCRIT and IM.CODIGOIMOVEL = VI.CODIGOIMOVEL join VENDAPARCELARECEBERCAB PC on PC.CODIGOESCRIT = PR.CODIGOESCRIT and PC.CODIGOVENDA = PR.CODIGOVENDA join FPRMOEDA MO on MO.CODIGOMOEDA = VD.CODIGOMOEDA where PR.CODIGOESCRIT = 1 and PR.SITUACAO in (1, 2) and PR.DATAVENCIMENTO <= '2026-12-31';

-- check: installments due and received, installments with their series and settlements in 2025
select count(*) from VENDAPARCELARECEBER PR join VENDAPARCELARECEBERCABGERAR GE on GE.CODIGOESCRIT = PR.CODIGOESCRIT and GE.CODIGOVENDA = PR.CODIGOVENDA and GE.TIPOPARCELA = PR.TIPOPROCESSO and GE.SEQPARCELA = PR.SEQPARCELA join VENDAPARCELARECEBERBAIXA PB on PB.CODIGOESCRIT = PR.CODIGOESCRIT and PB.CODIGOVENDA = PR.CODIGOVENDA and PB.CODIGOPARCELA = PR.CODIGOPARCELA join PESSOAFINANCEIRO EMP on EMP.CODIGOPESSOAFIN = PR.CODIGOESCRIT where PR.SITUACAO in (2, 3) and PB.DATABAIXA between '2025-01-01' and '2025-12-31';

-- check: installments received, settlements of sales with a regular original series
select count(*) from VENDAPARCELARECEBERBAIXA PB join VENDAPARCELARECEBER PR on PR.CODIGOESCRIT = PB.CODIGOESCRIT and PR.CODIGOVENDA = PB.CODIGOVENDA and PR.CODIGOPARCELA = PB.CODIGOPARCELA where PB.CODIGOESCRIT = 1 and PR.SITUACAO in (2, 3) and exists (select 1 from VENDAPARCELARECEBERCABGERAR GE where GE.CODIGOESCRIT = PR.CODIGOESCRIT and GE.CODIGOVENDA = PR.CODIGOVENDA and GE.TIPOPARCELA = 2 and GE.SEQNEGOCIACAO is null);

-- check: received by property, settlements of active sales of office 1 in development units
select count(*) from VENDA VE join VENDAIMOVEL VI on VI.CODIGOESCRIT = VE.CODIGOESCRIT and VI.CODIGOVENDA = VE.CODIGOVENDA join IMOVEL IM on IM.CODIGOESCRIT = VE.CODIGOESCRIT and IM.CODIGOIMOVEL = VI.CODIGOIMOVEL join EMPREENDIMENTOESTRUTURA ES on ES.CODIGOESCRIT = VE.CODIGOESCRIT and ES.CODIGOEMPREEND = IM.CODIGOEMPREEND and ES.CODIGOIMOVEL = IM.CODIGOIMOVEL join VENDAPARCELARECEBERCAB CA on CA.CODIGOESCRIT = VE.CODIGOESCRIT and CA.CODIGOVENDA = VE.CODIGOVENDA join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN join VENDAPARCELARECEBERBAIXA BX on BX.CODIGOESCRIT = VE.CODIGOESCRIT and BX.CODIGOVENDA = VE.CODIGOVENDA where IM.CODIGOESCRIT = 1 and VE.DATACANCELAMENTO is null and BX.DATABAIXA <= '2025-12-31';

-- check: installment preview, the office with its name and CNPJ
select count(*) from ESCRITORIO E join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = E.CODIGOESCRIT where E.CODIGOESCRIT = 1;

-- check: deferred-cost installments, sales of 2025 with a deferred cost
select count(*) from VENDA V join VENDAIMOVEL VI on VI.CODIGOESCRIT = V.CODIGOESCRIT and VI.CODIGOVENDA = V.CODIGOVENDA where V.DATAVENDA between '2025-01-01' and '2025-12-31' and VI.VALORCUSTODIFERIDO > 0 and V.CODIGOESCRIT = 1;

-- check: installment receipts, office 1, receipts with settlements
select count(*) from RECIBORECEBPARCELABAIXA RB join VENDAPARCELARECEBERBAIXA VB on VB.CODIGOESCRIT = RB.CODIGOESCRIT and VB.CODIGOVENDA = RB.CODIGOVENDA and VB.CODIGOPARCELA = RB.CODIGOPARCELA and VB.CODIGOBAIXA = RB.CODIGOBAIXA join VENDAPARCELARECEBERCAB VC on VC.CODIGOESCRIT = VB.CODIGOESCRIT and VC.CODIGOVENDA = VB.CODIGOVENDA join PESSOAFINANCEIRO PP on PP.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN where RB.CODIGOESCRIT = 1;

-- check: purchase-and-sale contract, active sales of type 0 with buyers, sellers and registry office
select count(*) from VENDA V where V.CODIGOESCRIT = 1 and V.DATACANCELAMENTO is null and V.TIPOVENDA = 0 and exists (select 1 from VENDACOMPRADOR C where C.CODIGOESCRIT = V.CODIGOESCRIT and C.CODIGOVENDA = V.CODIGOVENDA) and exists (select 1 from VENDAVENDEDOR S where S.CODIGOESCRIT = V.CODIGOESCRIT and S.CODIGOVENDA = V.CODIGOVENDA) and exists (select 1 from VENDAIMOVEL VI join IMOVELDOC D on D.CODIGOESCRIT = VI.CODIGOESCRIT and D.CODIGOIMOVEL = VI.CODIGOIMOVEL join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = D.REGNOMECARTORIO where VI.CODIGOESCRIT = V.CODIGOESCRIT and VI.CODIGOVENDA = V.CODIGOVENDA);

-- check: promissory notes of office 1 not cancelled
select count(*) from NOTAPROMISSORIA N join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = N.CODIGOPESSOAFIN and PE.PADRAO = 1 where N.CODIGOESCRIT = 1;

-- check: brokerage contract, office with representative and CRECI, and transfer installments
select iif(exists (select 1 from ESCRITORIO E join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = E.CODIGOESCRIT where E.CODIGOESCRIT = 1 and E.CRECI is not null and E.CODIGORESPPESSOAJURRFB is not null) and exists (select 1 from VENDAPARCELAREPASSE where CODIGOESCRIT = 1), 1, 0) from RDB$DATABASE;

-- check: commission payment receipts issued in April 2025
select count(*) from RECIBOPAGAMENTOCOMISSAOBAIXA RB join VENDACOMISSAOPAGARBAIXA CPB on CPB.CODIGOESCRIT = RB.CODIGOESCRIT and CPB.CODIGOVENDA = RB.CODIGOVENDA and CPB.CODIGOCOMISSAOPAG = RB.CODIGOCOMISSAOPAG and CPB.CODIGOBAIXA = RB.CODIGOBAIXA where RB.CODIGOESCRIT = 1 and CPB.DATABAIXA between '2025-04-01' and '2025-04-30';

-- check: commission collection receipts of office 1
select count(*) from RECIBORECEBTOCOMISSAOBAIXA RB join VENDACOMISSAORECEBERCAB CAR on CAR.CODIGOESCRIT = RB.CODIGOESCRIT and CAR.CODIGOVENDA = RB.CODIGOVENDA where RB.CODIGOESCRIT = 1;

-- check: transfer payment receipts of office 1 with the owner
select count(*) from RECIBOPAGAMENTOREPASSEBAIXA RB join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = RB.CODIGOPESSOAFIN where RB.CODIGOESCRIT = 1;

-- check: commissions payable, status 1 and 2 of office 1 due by 31/12/2026
select count(*) from VENDACOMISSAOPAGAR CP join PESSOAFINANCEIRO PS on PS.CODIGOPESSOAFIN = CP.CODIGOPESSOAFIN where CP.SITUACAODOC in (1, 2) and CP.CODIGOESCRIT = 1 and CP.DATAVENCIMENTO <= '2026-12-31';

-- check: commissions paid in 2025, not cancelled
select count(*) from VENDACOMISSAOPAGARBAIXA CPB join VENDACOMISSAOPAGAR CP on CP.CODIGOESCRIT = CPB.CODIGOESCRIT and CP.CODIGOVENDA = CPB.CODIGOVENDA and CP.CODIGOCOMISSAOPAG = CPB.CODIGOCOMISSAOPAG where CPB.DATABAIXA between '2025-01-01' and '2025-12-31' and CP.SITUACAODOC <> 5;

-- check: commissions receivable, status 1
select count(*) from VENDACOMISSAORECEBER COM join VENDACOMISSAORECEBERCAB CAB on CAB.CODIGOESCRIT = COM.CODIGOESCRIT and CAB.CODIGOVENDA = COM.CODIGOVENDA where COM.SITUACAODOC = 1;

-- check: commissions received in 2025, status 2 and 3
select count(*) from VENDACOMISSAORECEBERBAIXA VCR join VENDACOMISSAORECEBER COM on COM.CODIGOESCRIT = VCR.CODIGOESCRIT and COM.CODIGOVENDA = VCR.CODIGOVENDA and COM.CODIGOCOMISSAOREC = VCR.CODIGOCOMISSAOREC where COM.SITUACAODOC in (2, 3) and VCR.DATABAIXA between '2025-01-01' and '2025-12-31';

-- check: transfers payable, office 1, status 1 and 2 due in 2026
select count(*) from VENDAPARCELAREPASSE VR join VENDA VE on VE.CODIGOESCRIT = VR.CODIGOESCRIT and VE.CODIGOVENDA = VR.CODIGOVENDA where VE.CODIGOESCRIT = 1 and VE.DATACANCELAMENTO is null and VR.DATAVENCIMENTO between '2026-01-01' and '2026-12-31' and VR.SITUACAODOC in (1, 2);

-- check: transfers paid by office 1 in 2025
select count(*) from VENDAPARCELAREPASSEBAIXA B1 join VENDAPARCELARECEBER RC on RC.CODIGOESCRIT = B1.CODIGOESCRIT and RC.CODIGOVENDA = B1.CODIGOVENDA and RC.CODIGOPARCELA = B1.CODIGOPARCELA where B1.CODIGOESCRIT = 1 and B1.DATABAIXA between '2025-01-01' and '2025-12-31';

-- check: sales by period, 2025 sales of office 1 with a generated series
select count(*) from VENDA V where V.CODIGOESCRIT = 1 and V.DATAVENDA between '2025-01-01' and '2025-12-31' and exists (select 1 from VENDAPARCELARECEBERCABGERAR G where G.CODIGOESCRIT = V.CODIGOESCRIT and G.CODIGOVENDA = V.CODIGOVENDA);

-- check: open negotiations, open purchase interests with their property types
select count(*) from INTERESSADO IT where IT.DATACONCLUSAO is null and IT.TIPONEGOCIACAOCH in ('2;3;0', '2;3;1') and exists (select 1 from INTERESSADOTPIMOVEL T where T.CODIGOINTERESSADO = IT.CODIGOINTERESSADO);

-- check: sales by lister, active 2025 sales of office 1 with a listing agent and a responsible seller
select count(*) from VENDACOMISSAOPAGAR VP join VENDA VE on VE.CODIGOESCRIT = VP.CODIGOESCRIT and VE.CODIGOVENDA = VP.CODIGOVENDA where VP.CODIGOESCRIT = 1 and VE.DATACANCELAMENTO is null and VE.DATAVENDA between '2025-01-01' and '2025-12-31' and exists (select 1 from VENDAVENDEDOR VV where VV.CODIGOESCRIT = VE.CODIGOESCRIT and VV.CODIGOVENDA = VE.CODIGOVENDA and VV.RESPONSAVEL = 1);

-- check: deed control, deeds of 2025 sales of office 1
select count(*) from VENDAESCRITURA ESP join VENDA VD on VD.CODIGOESCRIT = ESP.CODIGOESCRIT and VD.CODIGOVENDA = ESP.CODIGOVENDA where ESP.CODIGOESCRIT = 1 and VD.DATAVENDA between '2025-01-01' and '2025-12-31';

-- check: property tax history, office 1 properties taxed in 2024 to 2026
select count(*) from IMOVELIPTU PT join IMOVEL IM on IM.CODIGOESCRIT = PT.CODIGOESCRIT and IM.CODIGOIMOVEL = PT.CODIGOIMOVEL where IM.CODIGOESCRIT = 1 and PT.ANOIPTU between 2024 and 2026;

-- check: development sales installments, open installments of development units due in 2026
select count(*) from VENDAPARCELARECEBER PA join (select distinct VI2.CODIGOESCRIT, VI2.CODIGOVENDA, IM.CODIGOEMPREEND from VENDAIMOVEL VI2 join IMOVEL IM on IM.CODIGOESCRIT = VI2.CODIGOESCRIT and IM.CODIGOIMOVEL = VI2.CODIGOIMOVEL where IM.CODIGOEMPREEND is not null) EV on EV.CODIGOESCRIT = PA.CODIGOESCRIT and EV.CODIGOVENDA = PA.CODIGOVENDA where PA.SITUACAO in (1, 2) and PA.DATAVENCIMENTO between '2026-01-01' and '2026-12-31';

-- check: installment taxes, settlements of development units from September 2025 to February 2026
select count(*) from VENDAPARCELARECEBERBAIXA VPRB join VENDAIMOVEL VI on VI.CODIGOESCRIT = VPRB.CODIGOESCRIT and VI.CODIGOVENDA = VPRB.CODIGOVENDA join IMOVEL I on I.CODIGOESCRIT = VI.CODIGOESCRIT and I.CODIGOIMOVEL = VI.CODIGOIMOVEL join EMPREENDIMENTO E on E.CODIGOESCRIT = I.CODIGOESCRIT and E.CODIGOEMPREEND = I.CODIGOEMPREEND join VENDERECO EN on EN.CODIGOENDERECO = I.CODIGOENDERECO where VPRB.DATABAIXA between '2025-09-01' and '2026-02-28';

-- ---- RptCommissionsPaid, RptCommissionsReceivable, RptCommissionsReceived, RptTransfersPayable, RptTransfersPaid ----
-- check: both offices have commissions receivable, open or partly received, due by 31/12/2026
select iif(count(distinct CODIGOESCRIT) = 2, 1, 0) from VENDACOMISSAORECEBER where SITUACAODOC in (1, 2) and DATAVENCIMENTO <= '2026-12-31';

-- check: a transfer paid before the buyer paid anything of its installment
select count(*) from VENDAPARCELAREPASSEBAIXA RB where RB.CODIGOESCRIT = 1 and not exists (select 1 from VENDAPARCELARECEBERBAIXA B where B.CODIGOESCRIT = RB.CODIGOESCRIT and B.CODIGOVENDA = RB.CODIGOVENDA and B.CODIGOPARCELA = RB.CODIGOPARCELA);

-- check: a promissory note of an account receivable without guarantor
select count(*) from FPRCONTARECEBER R join NOTAPROMISSORIA N on N.CODIGOESCRIT = R.CODIGOESCRIT and N.CODIGONOTAPROMISSORIA = R.CODIGONOTAPROMISSORIA where not exists (select 1 from FPRCONTARECEBERFIADOR F where F.CODIGOESCRIT = R.CODIGOESCRIT and F.CODIGORECEBERCAB = R.CODIGORECEBERCAB);
