unit Invoices;

interface

uses
  Windows, SysUtils, Classes, Forms, DB, DBTables, Zorvan;

type
  TfrmInvoices = class(TForm)
    tblInvoices: TTable;
    dsInvoices: TDataSource;
    repInvoices: TZorvane;
    bndTitle: TZVBand;
    lblTitle: TZVLabel;
    bndColumns: TZVBand;
    lblNumber: TZVLabel;
    lblAmount: TZVLabel;
    bndDetail: TZVBand;
    txtNumber: TZVDBText;
    txtAmount: TZVDBText;
    bndSummary: TZVBand;
    calcTotal: TZVDBCalc;
    procedure repInvoicesBeforePrint(var PrintReport: Boolean);
  end;

var
  frmInvoices: TfrmInvoices;

implementation

{$R *.DFM}

procedure TfrmInvoices.repInvoicesBeforePrint(var PrintReport: Boolean);
begin
  PrintReport := tblInvoices.RecordCount > 0;
end;

end.
