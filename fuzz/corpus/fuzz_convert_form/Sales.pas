unit Sales;

interface

uses
  Windows, Forms, Zorvan, DB, DBTables;

type
  TfrmSales = class(TForm)
    Table1: TTable;
    DataSource1: TDataSource;
    Panel1: TPanel;
    Title: TZVBand;
    Label1: TZVLabel;
    Logo: TImage;
    Rep: TZorvane;
    Detail: TZVBand;
    Amount: TZVDBText;
    Total: TZVDBCalc;
    Items: TZVBand;
    GroupHead: TZVBand;
    GroupLabel: TZVLabel;
    Link1: TZVDetailLink;
    Group1: TZVGroup;
    procedure RepBeforePrint(var PrintReport: Boolean);
    procedure RepEndPage(Sender: TObject);
    procedure Group1NeedData(var MoreData: Boolean);
    function Fmt(const S: OpenString): string;
  end;

var
  frmSales: TfrmSales;

implementation

{$R *.DFM}

procedure TfrmSales.RepBeforePrint(var PrintReport: Boolean);
begin
  PrintReport := True;
end;

procedure TfrmSales.RepEndPage(Sender: TObject);
begin
end;

procedure TfrmSales.Group1NeedData(var MoreData: Boolean);
begin
  MoreData := False;
end;

function TfrmSales.Fmt(const S: openstring): string;
begin
  Result := S;
end;

end.
